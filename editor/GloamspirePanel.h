#pragma once

#include "editor/GradientMeter.h"
#include "editor/GsKnob.h"
#include "editor/InfoBar.h"
#include "kit/ParvolundLookAndFeel.h"
#include "kit/ParvolundTheme.h"
#include "kit/PresetBar.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class GloamspireProcessor;

/** The single component inside the editor window: it holds and drives every control of the
    plug-in's interface (five knobs, six scene buttons, the TALK button, the reverb view, the
    output meter, the help strip and the preset bar) in a fixed 720 x 440 design space. It binds
    the controls to the processor's parameters, polls the processor's levels and scene every
    33 ms, turns the mouse position into help keys and caches its static background as an image.
    Owned by GloamspireEditor; message thread only. */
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

    explicit GloamspirePanel (GloamspireProcessor& processorToUse);
    ~GloamspirePanel() override;

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The 33 ms poll: output level, level histories and the current scene. */
    void timerCallback() override;

    /** Sets the "scene" parameter, with a change gesture, to the choice named like sceneInfos
        row index; the click action of the scene buttons. */
    void selectScene (int index);

    /** The sceneInfos row of the "scene" parameter's current choice; 3 (HALL) when none matches. */
    int sceneIndexFromParameter() const;

    /** Gives a knob its name, component ID (both the parameter identifier) and whole-number
        value text. */
    void setupKnob (GsKnob& knob, const char* identifier);

    /** Shows in the help strip the text of whatever lies under a point in panel coordinates. */
    void updateInfoKey (juce::Point<int> position);

    /** The whole static background, in design-space coordinates. */
    void drawBackground (juce::Graphics& g);

    /** The current scene's two description lines; nothing before the first tick. */
    void drawSceneDescription (juce::Graphics& g);

private:
    // Drawing steps of the background, each into the context it is given.
    static void drawCard (juce::Graphics& g, juce::Rectangle<int> area);
    static void drawInset (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize);
    static void drawShadowedText (juce::Graphics& g, const juce::String& text, const juce::Font& font, juce::Colour colour, int x, int baselineY);
    static void drawSectionTitle (juce::Graphics& g,
                                  juce::Point<int> cardCorner,
                                  const juce::String& title,
                                  const juce::String& japaneseSubtitle,
                                  const juce::Font& titleFont,
                                  const juce::Font& subtitleFont);
    static void drawKnobLabel (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Colour colour);
    static void drawSubLabel (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Colour colour);

    GloamspireProcessor& processor;
    ParvolundTheme::TypefaceLoader typefaceLoader;
    ParvolundLookAndFeel lookAndFeel;
    std::unique_ptr<juce::Drawable> badge;
    juce::Image backgroundCache;

    GsKnob spaceKnob;
    GsKnob sizeKnob;
    GsKnob toneKnob;
    GsKnob echoKnob;
    GsKnob clearKnob; // locked: no parameter, held at 0

    std::array<std::unique_ptr<SceneButton>, 6> sceneButtons;
    LedButton talkButton;
    ReverbView reverbView;
    GradientMeter outMeter;
    InfoBar infoBar;
    parvolund::PresetBar presetBar;

    // Declared after the controls they bind, so they go first.
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> spaceAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> sizeAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> toneAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> echoAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> talkAttachment;

    // The sceneInfos row shown as selected; -1 until the first tick.
    int currentScene = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GloamspirePanel)
};

/** The value as a whole number (halves away from zero), without a unit: the knobs' value text. */
juce::String integerValueText (double value);
