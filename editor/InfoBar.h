#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The editor's one-line help strip: a dot and a short text about whatever the mouse is over. The
    owner hands it an info key (such as "size") through setKey; the bar knows no texts itself and
    asks the callbacks of its Config for them. The editor panel owns one. Message thread only. */
class InfoBar : public juce::Component
{
public:
    /** Where the bar's texts come from. An empty callback counts as one that gives an empty text. */
    struct Config
    {
        /** The text of an info key, empty when the key has none. */
        std::function<juce::String (const juce::String& key)> textForKey;

        /** Shown when there is no key or its text is empty. */
        std::function<juce::String()> defaultText;

        /** Shown while the bar is not active. */
        std::function<juce::String()> inactiveText;
    };

    explicit InfoBar (Config configToUse);
    ~InfoBar() override;

    /** Shows the text of another key; the key already shown costs nothing. */
    void setKey (const juce::String& newKey);

    /** Recomputes displayText from the members and the callbacks, without repainting. */
    void updateDisplayText();

    void paint (juce::Graphics& g) override;

    // Public because the owner reads the key and sets the font directly. An owner that changes
    // active or pinnedText calls updateDisplayText and repaint afterwards.
    Config config;
    juce::String key;
    juce::String pinnedText; // when not empty, shown instead of any key's text
    juce::String displayText; // what paint draws
    bool active = true; // false shows the inactive text, dimmed
    juce::Font font;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoBar)
};
