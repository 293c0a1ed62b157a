/*
 * Holds the panel's help texts as a table of info keys, each with a Japanese and an English UTF-8
 * literal, plus the functions that choose a language each time a text is asked for.
 * makeInfoBarConfig hands three panel functions to an InfoBar as its Config callbacks. The bar
 * calls helpTextForKey with its current key and falls back to defaultHelpText when that gives an
 * empty string. The lookup walks the table in order and compares keys exactly.
 */
#include "editor/HelpTexts.h"

#include "editor/GloamspirePanel.h"
#include "kit/ParvolundTheme.h"

namespace
{
// One help entry: an info key and its text in each language, all as UTF-8 literals.
struct HelpText
{
    const char* key;
    const char* ja;
    const char* en;
};

// Searched in this order; keys are exact and case-sensitive.
const HelpText helpTexts[] = {
    { "scene",
      "どこで歌っているように聴かせたいかで選びます。迷ったら HALL。しっとりした曲は CATHEDRAL、元気な曲は LIVE",
      "Pick where you want to sound like you are singing. Not sure? HALL." },
    { "space",
      "響きの量です。伴奏に響きが多い曲なら控えめに",
      "How much of the room you hear. Use less if the music is already roomy." },
    { "size",
      "選んだ場所の広さです。上げるほど広く、歌い終わりの余韻とエコーの間隔が長くなります",
      "How big the place is. Higher gives a longer fade and wider echo spacing." },
    { "tone",
      "響きの明るさです。サ行が気になる、こもって聞こえるときに動かします",
      "Brightness of the room. Turn down if S sounds sting, up if it sounds muffled." },
    { "echo",
      "カラオケのエコーです。上げるほど大きく、長く繰り返します",
      "Karaoke echo. Higher is louder and repeats longer." },
    { "clear",
      "歌っている間は響きとエコーを控え、息継ぎで広げます。響きを増やしても歌詞が聞き取りやすくなります",
      "Holds the room back while you sing and opens it in the gaps, so the words stay clear." },
    { "view",
      "灰色が声、水色が響きとエコーです。CLEAR を上げると、歌っている間だけ水色が下がります",
      "Grey is your voice, cyan is the room and echo. CLEAR lowers the cyan while you sing." },
    { "preset",
      "曲や枠の雰囲気で選ぶ設定集です。場面と 4 本のノブをまとめて変えます。自分の設定は Pro で保存できます",
      "Settings for the mood of the song or stream. Changes the place and the four knobs together." },
    { "talk",
      "話すと控えめ。雑談するときに点けると、響きとエコーを新しく足さなくなります（鳴っている響きは自然に消えます）。歌い始める前に消してください",
      "Less on talk. While on, nothing new goes into the room and echo; what is ringing fades naturally. Turn it off before you sing." },
    { "out",
      "歌っているときにバーが帯の中に入っていれば、配信で聞きやすい大きさです",
      "If the bar stays inside the band while you sing, the level is easy to hear on stream." },
    { "proClear",
      "Pro 版の機能: 歌っている間は響きとエコーを控え、息継ぎで広げます。歌詞が聞き取りやすくなります",
      "Pro feature: holds the room back while you sing so the words stay clear." },
};
} // namespace

// The language is read on every call, so a change of interface language shows in the next text
// asked for.
juce::String pickText (const char* ja, const char* en)
{
    return textOrEmpty (ParvolundTheme::isEnglish() ? en : ja);
}

bool isJapanese()
{
    return ! ParvolundTheme::isEnglish();
}

juce::String textOrEmpty (const char* text)
{
    // The literals hold Japanese characters, so they are decoded as UTF-8 rather than taken as
    // plain chars.
    return text != nullptr ? juce::String::fromUTF8 (text) : juce::String();
}

InfoBar::Config GloamspirePanel::makeInfoBarConfig()
{
    // The order matches Config's fields: text for a key, default text, inactive text. The members
    // are taken by address into std::function callbacks with no object, so they must be static.
    return { &GloamspirePanel::helpTextForKey, &GloamspirePanel::defaultHelpText, &GloamspirePanel::inactiveHelpText };
}

juce::String GloamspirePanel::helpTextForKey (const juce::String& key)
{
    // The first matching entry wins; a later duplicate key would never be reached.
    for (const auto& text : helpTexts)
        if (key == juce::StringRef (text.key))
            return pickText (text.ja, text.en);

    // An unknown key gives an empty string, which InfoBar replaces with the default text.
    return {};
}

juce::String GloamspirePanel::defaultHelpText()
{
    return pickText ("場面を選んで、ノブにマウスを乗せると、何が変わるかをここに出します",
                     "Pick a place, then hover over a knob to see what it changes.");
}

juce::String GloamspirePanel::inactiveHelpText()
{
    // Empty, so an inactive bar paints only its dimmed dot.
    return {};
}
