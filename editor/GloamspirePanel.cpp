#include "editor/GloamspirePanel.h"

#include "editor/HelpTexts.h"
#include "editor/Layout.h"
#include "editor/SceneInfo.h"
#include "processor/GloamspireProcessor.h"
#include "processor/ParameterIds.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

namespace
{
// The scene buttons' component IDs are "scene-" and the scene's name in lower case.
const juce::String sceneIdPrefix { "scene-" };

// The panel's meter reads -60 to 0 dB and marks -21 to -15 dB, the level that is easy to hear on
// a stream, as its target band.
GradientMeter::Style outputMeterStyle()
{
    GradientMeter::Style style;
    style.minDb = -60.0f;
    style.maxDb = 0.0f;
    style.yellowDb = -15.0f;
    style.orangeDb = -9.0f;
    style.redDb = -3.0f;
    style.barColour = ParvolundTheme::brandBlue;
    style.altColour = ParvolundTheme::brandCyan;
    style.backgroundColour = juce::Colour (0xff13181f);
    style.trackColour = juce::Colour (0xff06090c);
    style.bandColour = ParvolundTheme::brandCyan;
    style.cornerRadius = 2.0f;
    style.fillBackground = true;
    return style;
}

constexpr float targetBandLowDb = -21.0f;
constexpr float targetBandHighDb = -15.0f;

// The background is cached at three times the panel's resolution: enough for the editor's 10/9
// scale and for high-density screens.
constexpr float backgroundCacheScale = 3.0f;

constexpr int timerIntervalMs = 33;

/** One hover region: the help key and the rectangles that give it. */
struct HoverRegion
{
    const char* key;
    std::vector<juce::Rectangle<int>> areas;

    bool contains (juce::Point<int> point) const
    {
        return std::any_of (areas.begin(), areas.end(), [point] (const auto& area)
                            { return area.contains (point); });
    }
};

/** The panel's hover regions, searched in this order: the locked scene buttons explain
    themselves before the scenes do. Edges are half-open, as for every rectangle. */
const std::vector<HoverRegion>& hoverRegions()
{
    const auto& scenes = Layout::sceneButtons;

    static const std::vector<HoverRegion> regions {
        { "proScene", { scenes[4], scenes[5] } },
        { "scene", { scenes[0], scenes[1], scenes[2], scenes[3], scenes[4], scenes[5], Layout::sceneDescription } },
        { "space", { Layout::spaceKnob, Layout::spaceLabel, Layout::spaceSubLabel } },
        { "size", { Layout::sizeKnob, Layout::sizeLabel, Layout::sizeSubLabel } },
        { "tone", { Layout::toneKnob, Layout::toneLabel, Layout::toneSubLabel } },
        { "echo", { Layout::echoKnob, Layout::echoLabel, Layout::echoSubLabel } },
        { "proClear", { Layout::clearKnob, Layout::clearLabel, Layout::clearSubLabel, Layout::clearProBadge } },
        { "view", { Layout::reverbView } },
        { "preset", { Layout::presetBar } },
        { "talk", { Layout::talkButton } },
        { "out", { Layout::outMeter, Layout::outLabel } },
    };

    return regions;
}
} // namespace

juce::String integerValueText (double value)
{
    // Whole numbers round halves away from zero.
    const auto rounded = std::round (value);

    if (std::abs (rounded) < 9.0e18)
        return juce::String (static_cast<juce::int64> (rounded));

    return juce::String (rounded, 0);
}

GloamspirePanel::GloamspirePanel (GloamspireProcessor& processorToUse)
    : processor (processorToUse),
      spaceKnob (ParvolundKnob::AccentKind::cyan),
      sizeKnob (ParvolundKnob::AccentKind::cyan),
      toneKnob (ParvolundKnob::AccentKind::cyan),
      echoKnob (ParvolundKnob::AccentKind::cyan),
      clearKnob (ParvolundKnob::AccentKind::lime),
      talkButton ("talkButton", "TALK", juce::String()),
      infoBar (makeInfoBarConfig()),
      presetBar (processorToUse.presetSource)
{
    setLookAndFeel (&lookAndFeel);
    badge = ParvolundTheme::createLogoBadge();

    setupKnob (spaceKnob, ParameterIds::space);
    setupKnob (sizeKnob, ParameterIds::size);
    setupKnob (toneKnob, ParameterIds::tone);
    setupKnob (echoKnob, ParameterIds::echo);
    setupKnob (clearKnob, ParameterIds::clear);

    for (auto* knob : { &spaceKnob, &sizeKnob, &toneKnob, &echoKnob, &clearKnob })
        addAndMakeVisible (knob);

    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    spaceAttachment = std::make_unique<SliderAttachment> (processor.apvts, ParameterIds::space, spaceKnob);
    sizeAttachment = std::make_unique<SliderAttachment> (processor.apvts, ParameterIds::size, sizeKnob);
    toneAttachment = std::make_unique<SliderAttachment> (processor.apvts, ParameterIds::tone, toneKnob);
    echoAttachment = std::make_unique<SliderAttachment> (processor.apvts, ParameterIds::echo, echoKnob);

    for (size_t i = 0; i < sceneInfos.size(); ++i)
    {
        const auto& info = sceneInfos[i];
        const auto name = textOrEmpty (info.name);
        const auto subtitle = ParvolundTheme::isEnglish() ? textOrEmpty (info.subtitleEn) : textOrEmpty (info.nameJa);

        auto button = std::make_unique<SceneButton> ("scene" + name, name, subtitle);
        button->setComponentID (sceneIdPrefix + name.toLowerCase());

        if (info.proOnly)
        {
            // Locked in this edition: shown, but it takes no clicks at all.
            button->setEnabled (false);
            button->setInterceptsMouseClicks (false, false);
        }
        else
        {
            const auto index = static_cast<int> (i);
            button->onClick = [this, index]
            { selectScene (index); };
        }

        addAndMakeVisible (*button);
        sceneButtons[i] = std::move (button);
    }

    talkButton.setComponentID ("talkButton");
    talkButton.setClickingTogglesState (true);
    talkAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (processor.apvts, ParameterIds::talk, talkButton);
    addAndMakeVisible (talkButton);

    // CLEAR is a locked control: no parameter stands behind it, and it stays at 0.
    clearKnob.setRange (0.0, 100.0, 0.0);
    clearKnob.setValue (0.0, juce::dontSendNotification);
    clearKnob.setEnabled (false);
    clearKnob.setInterceptsMouseClicks (false, false);

    reverbView.setComponentID ("reverbView");
    reverbView.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (reverbView);

    outMeter.setStyle (outputMeterStyle());
    outMeter.setTargetBand (targetBandLowDb, targetBandHighDb);
    outMeter.setComponentID ("outMeter");
    addAndMakeVisible (outMeter);

    infoBar.setComponentID ("infoBar");
    infoBar.font = ParvolundTheme::sansFont (13.5f);
    infoBar.repaint();
    addAndMakeVisible (infoBar);

    presetBar.setComponentID ("presetBar");
    addAndMakeVisible (presetBar);

    // Hover over any child must reach the help strip too.
    addMouseListener (this, true);

    setSize (720, 440);

    // The first paint already shows the current scene, level and histories.
    timerCallback();
    startTimer (timerIntervalMs);
}

GloamspirePanel::~GloamspirePanel()
{
    stopTimer();
    removeMouseListener (this);
    setLookAndFeel (nullptr);
}

void GloamspirePanel::setupKnob (GsKnob& knob, const char* identifier)
{
    knob.setName (identifier);
    knob.setComponentID (identifier);
    knob.valueTextFunction = integerValueText;
    knob.repaint();
}

void GloamspirePanel::resized()
{
    GsKnob* const knobs[] = { &spaceKnob, &sizeKnob, &toneKnob, &echoKnob, &clearKnob };
    const juce::Rectangle<int> knobAreas[] = { Layout::spaceKnob, Layout::sizeKnob, Layout::toneKnob, Layout::echoKnob, Layout::clearKnob };

    for (size_t i = 0; i < std::size (knobs); ++i)
        knobs[i]->setBounds (knobAreas[i]);

    for (size_t i = 0; i < sceneButtons.size(); ++i)
        sceneButtons[i]->setBounds (Layout::sceneButtons[i]);

    // The locked scenes carry their PRO badge inside the button, in the button's coordinates.
    const std::pair<size_t, juce::Rectangle<int>> badges[] = { { 4, Layout::cathedralProBadge }, { 5, Layout::dreamProBadge } };

    for (const auto& [index, badgeArea] : badges)
    {
        sceneButtons[index]->badgeBounds = badgeArea - Layout::sceneButtons[index].getPosition();
        sceneButtons[index]->repaint();
    }

    talkButton.setBounds (Layout::talkButton);
    reverbView.setBounds (Layout::reverbView);
    outMeter.setBounds (Layout::outMeter);
    infoBar.setBounds (Layout::infoBar);
    presetBar.setBounds (Layout::presetBar);

    if (getWidth() > 0 && getHeight() > 0)
    {
        backgroundCache = juce::Image (juce::Image::ARGB,
                                       juce::roundToInt (static_cast<float> (getWidth()) * backgroundCacheScale),
                                       juce::roundToInt (static_cast<float> (getHeight()) * backgroundCacheScale),
                                       true,
                                       juce::NativeImageType());
        juce::Graphics cacheGraphics (backgroundCache);
        cacheGraphics.addTransform (juce::AffineTransform::scale (backgroundCacheScale));
        drawBackground (cacheGraphics);
    }
}

void GloamspirePanel::paint (juce::Graphics& g)
{
    if (backgroundCache.isValid())
    {
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImageTransformed (backgroundCache, juce::AffineTransform::scale (1.0f / backgroundCacheScale), false);
    }
    else
    {
        drawBackground (g);
    }

    drawSceneDescription (g);
}

void GloamspirePanel::timerCallback()
{
    outMeter.setLevelDb (processor.getOutputLevelDb());

    float inputHistory[GloamspireProcessor::meterHistorySize] {};
    float wetHistory[GloamspireProcessor::meterHistorySize] {};
    processor.getMeterHistory (inputHistory, wetHistory);
    reverbView.setHistories (inputHistory, wetHistory);

    const auto index = sceneIndexFromParameter();

    if (index == currentScene)
        return;

    currentScene = index;

    for (size_t i = 0; i < sceneButtons.size(); ++i)
        sceneButtons[i]->setSelected (static_cast<int> (i) == index);

    const auto descriptionArea = Layout::sceneDescription.getIntersection (getLocalBounds());

    if (! descriptionArea.isEmpty())
        repaint (descriptionArea);
}

int GloamspirePanel::sceneIndexFromParameter() const
{
    constexpr int hall = 3;
    const auto* choice = dynamic_cast<juce::AudioParameterChoice*> (processor.apvts.getParameter (ParameterIds::scene));

    if (choice == nullptr)
        return hall;

    // An index outside the list reads as an empty name, which matches no row.
    const auto name = choice->choices[choice->getIndex()];

    for (size_t i = 0; i < sceneInfos.size(); ++i)
        if (name == juce::StringRef (sceneInfos[i].name))
            return static_cast<int> (i);

    return hall;
}

void GloamspirePanel::selectScene (int index)
{
    auto* choice = dynamic_cast<juce::AudioParameterChoice*> (processor.apvts.getParameter (ParameterIds::scene));

    if (choice == nullptr || index < 0 || index >= static_cast<int> (sceneInfos.size()))
        return;

    const auto name = textOrEmpty (sceneInfos[static_cast<size_t> (index)].name);

    for (int c = 0; c < choice->choices.size(); ++c)
    {
        if (choice->choices[c] == name)
        {
            // A gesture even for the scene already selected: the host records the click.
            choice->beginChangeGesture();
            choice->setValueNotifyingHost (choice->convertTo0to1 (static_cast<float> (c)));
            choice->endChangeGesture();
            timerCallback();
            return;
        }
    }
}

void GloamspirePanel::updateInfoKey (juce::Point<int> position)
{
    // Anything outside every region gives the empty key: the help strip's default text.
    juce::String key;

    for (const auto& region : hoverRegions())
    {
        if (region.contains (position))
        {
            key = region.key;
            break;
        }
    }

    if (key != infoBar.key)
        infoBar.setKey (key);
}

void GloamspirePanel::mouseMove (const juce::MouseEvent& event)
{
    updateInfoKey (event.getEventRelativeTo (this).getPosition());
}

void GloamspirePanel::mouseEnter (const juce::MouseEvent& event)
{
    updateInfoKey (event.getEventRelativeTo (this).getPosition());
}

void GloamspirePanel::mouseExit (const juce::MouseEvent& event)
{
    // Leaving a child for the panel or for another child: the next enter or move sets the key.
    if (getLocalBounds().contains (event.getEventRelativeTo (this).getPosition()))
        return;

    infoBar.setKey (juce::String());
}
