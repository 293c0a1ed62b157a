/*
 * Checks the interface-language help texts: the per-key hover texts from
 * GloamspirePanel::helpTextForKey, the default and inactive strip texts, the info-bar config built
 * from them, and the pickText and textOrEmpty helpers. The language is decided at run time, so
 * each expectation picks its Japanese or English column from editortest::expectEnglishInterface.
 */
#include "editor/HelpTexts.h"
#include "editor/GloamspirePanel.h"

#include "tests/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// JUCE's plain const char* String constructor is meant for ASCII, so the Japanese literals are
// decoded as UTF-8 through CharPointer_UTF8 before being compared.
juce::String utf8 (const char* text)
{
    return juce::String (juce::CharPointer_UTF8 (text));
}

// CTest runs these once under a Japanese and once under an English locale.
TEST (HelpTexts, TheRunShowsTheExpectedInterfaceLanguage)
{
    // Both language queries must agree with the run's expected locale, or every text check below
    // would compare against the wrong column.
    EXPECT_EQ (ParvolundTheme::isEnglish(), editortest::expectEnglishInterface());
    EXPECT_EQ (isJapanese(), ! editortest::expectEnglishInterface());
}

TEST (HelpTexts, EveryKeyGivesItsTextInTheInterfaceLanguage)
{
    const struct
    {
        const char* key;
        const char* ja;
        const char* en;
    } rows[] = {
        { "scene", "どこで歌っているように聴かせたいかで選びます。迷ったら HALL。しっとりした曲は CATHEDRAL、元気な曲は LIVE", "Pick where you want to sound like you are singing. Not sure? HALL." },
        { "space", "響きの量です。伴奏に響きが多い曲なら控えめに", "How much of the room you hear. Use less if the music is already roomy." },
        { "size", "選んだ場所の広さです。上げるほど広く、歌い終わりの余韻とエコーの間隔が長くなります", "How big the place is. Higher gives a longer fade and wider echo spacing." },
        { "tone", "響きの明るさです。サ行が気になる、こもって聞こえるときに動かします", "Brightness of the room. Turn down if S sounds sting, up if it sounds muffled." },
        { "echo", "カラオケのエコーです。上げるほど大きく、長く繰り返します", "Karaoke echo. Higher is louder and repeats longer." },
        { "clear", "歌っている間は響きとエコーを控え、息継ぎで広げます。響きを増やしても歌詞が聞き取りやすくなります", "Holds the room back while you sing and opens it in the gaps, so the words stay clear." },
        { "view", "灰色が声、水色が響きとエコーです。CLEAR を上げると、歌っている間だけ水色が下がります", "Grey is your voice, cyan is the room and echo. CLEAR lowers the cyan while you sing." },
        { "preset", "曲や枠の雰囲気で選ぶ設定集です。場面と 4 本のノブをまとめて変えます。自分の設定は Pro で保存できます", "Settings for the mood of the song or stream. Changes the place and the four knobs together." },
        { "talk", "話すと控えめ。雑談するときに点けると、響きとエコーを新しく足さなくなります（鳴っている響きは自然に消えます）。歌い始める前に消してください", "Less on talk. While on, nothing new goes into the room and echo; what is ringing fades naturally. Turn it off before you sing." },
        { "out", "歌っているときにバーが帯の中に入っていれば、配信で聞きやすい大きさです", "If the bar stays inside the band while you sing, the level is easy to hear on stream." },
        { "proClear", "Pro 版の機能: 歌っている間は響きとエコーを控え、息継ぎで広げます。歌詞が聞き取りやすくなります", "Pro feature: holds the room back while you sing so the words stay clear." },
    };

    // Read once, so every row is checked against the same language column.
    const auto english = editortest::expectEnglishInterface();

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.key);
        const auto text = GloamspirePanel::helpTextForKey (row.key);
        EXPECT_EQ (text, utf8 (english ? row.en : row.ja));
        // Besides matching, the returned text must come back as valid UTF-8, scanned up to its
        // terminating null.
        EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (text.toRawUTF8(), std::numeric_limits<int>::max()));
    }
}

// Lookup is exact. Changes in case, padding spaces, a trailing newline or a key prefix all miss,
// and a miss returns an empty string.
TEST (HelpTexts, OtherKeysHaveNoText)
{
    // "proScene" is a key the panel sends, but it has no text of its own: the strip then shows
    // its default text.
    for (const char* key : { "", "proScene", "Scene", "SIZE", "size ", " talk", "clear\n", "pro", "Clear" })
    {
        SCOPED_TRACE (juce::String ("key \"") + key + "\"");
        EXPECT_TRUE (GloamspirePanel::helpTextForKey (key).isEmpty());
    }
}

TEST (HelpTexts, TheDefaultAndInactiveTexts)
{
    const auto english = editortest::expectEnglishInterface();
    EXPECT_EQ (GloamspirePanel::defaultHelpText(),
               utf8 (english ? "Pick a place, then hover over a knob to see what it changes."
                             : "場面を選んで、ノブにマウスを乗せると、何が変わるかをここに出します"));
    // The inactive text is empty in both languages.
    EXPECT_TRUE (GloamspirePanel::inactiveHelpText().isEmpty());

    // The info bar is given its texts as callbacks, and each one must answer exactly as the
    // matching static function does.
    const auto config = GloamspirePanel::makeInfoBarConfig();
    ASSERT_TRUE (config.textForKey && config.defaultText && config.inactiveText);
    EXPECT_EQ (config.textForKey ("echo"), GloamspirePanel::helpTextForKey ("echo"));
    EXPECT_EQ (config.defaultText(), GloamspirePanel::defaultHelpText());
    EXPECT_TRUE (config.inactiveText().isEmpty());
}

TEST (HelpTexts, PickTextChoosesByLanguageAndTakesNullAsEmpty)
{
    const auto english = editortest::expectEnglishInterface();

    EXPECT_EQ (pickText ("声を優先", "Voice first"), utf8 (english ? "Voice first" : "声を優先"));
    // A null pointer in the chosen language's slot gives an empty string, and there is no fallback
    // to the other language.
    EXPECT_EQ (pickText (nullptr, "Voice first"), english ? juce::String ("Voice first") : juce::String());
    EXPECT_EQ (pickText ("声を優先", nullptr), english ? juce::String() : utf8 ("声を優先"));
    EXPECT_TRUE (pickText (nullptr, nullptr).isEmpty());

    EXPECT_TRUE (textOrEmpty (nullptr).isEmpty());
    // A length of 3 counts characters, not the 9 UTF-8 bytes of the three kanji, which shows the
    // text was decoded as UTF-8.
    EXPECT_EQ (textOrEmpty ("大聖堂").length(), 3);
    EXPECT_EQ (textOrEmpty ("HALL"), "HALL");
}
} // namespace
