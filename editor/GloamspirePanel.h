#pragma once

#include "editor/InfoBar.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The single component inside the editor window: it holds and drives every control of the
    plug-in's interface in a fixed 720 x 440 design space. Message thread only.

    This header holds the panel's small nested widgets and its help texts; the panel's own
    members, construction, layout, painting, hover tracking and timer come with the editor. */
class GloamspirePanel : public juce::Component,
                        public juce::Timer
{
public:
    /** A two-line scene selector (scene name over a subtitle) with a selected look and an
        optional "PRO" badge. The panel owns six, sets their selected state from the "scene"
        parameter and gives the locked ones a badge. Draws itself completely. */
    class SceneButton : public juce::Button
    {
    public:
        SceneButton (const juce::String& buttonName, juce::String titleText, juce::String subtitleText);
        ~SceneButton() override;

        /** Shows the button as the current scene or not; repaints only on a change. */
        void setSelected (bool shouldBeSelected);

    protected:
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        juce::String title;
        juce::String subtitle;
        bool selected = false;

    public:
        /** Button-local bounds of the "PRO" badge; an empty rectangle draws no badge. The panel's
            layout sets it and repaints the button. */
        juce::Rectangle<int> badgeBounds;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SceneButton)
    };

    /** A button with an LED dot that is lit while the button is toggled on and enabled, and a
        label with an optional second text after it. The panel's TALK button is one. */
    class LedButton : public juce::Button
    {
    public:
        LedButton (const juce::String& buttonName, juce::String labelText, juce::String subLabelText);
        ~LedButton() override;

    protected:
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        juce::String label;
        juce::String subLabel;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LedButton)
    };

    /** Four seconds of level history: the dry input as a grey area and the wet signal as a cyan
        line, with the "Voice first" indicator under the graph. The panel owns it and hands it the
        processor's two histories on every tick; the view never reads the processor itself. */
    class ReverbView : public juce::Component
    {
    public:
        /** Entries per history, one per 40 ms, oldest first. */
        static constexpr int historySize = 100;

        ReverbView();
        ~ReverbView() override;

        /** Copies both histories (historySize levels in dB each, oldest first) and repaints. */
        void setHistories (const float* inputHistoryDb, const float* wetHistoryDb);

        void paint (juce::Graphics& g) override;

    private:
        float inputDb[historySize] {};
        float wetDb[historySize] {};

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReverbView)
    };

    /** The help strip's callbacks: the texts below. */
    static InfoBar::Config makeInfoBarConfig();

    /** The help text of an info key in the interface language; empty for a key without one. */
    static juce::String helpTextForKey (const juce::String& key);

    /** The help strip's text when nothing with a help text is under the mouse. */
    static juce::String defaultHelpText();

    /** The help strip's text while it is inactive: none. */
    static juce::String inactiveHelpText();
};
