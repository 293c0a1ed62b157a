#pragma once

#include "kit/ParvolundTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A vertical level bar: a rounded dark track, a bar growing from the bottom in proportion to a
    level in dB whose top turns yellow, orange and red above three thresholds, and an optional
    target band across the track. It knows nothing of audio: its owner sets a style once and feeds
    it levels. The editor panel owns one as its output meter. Message thread only. */
class GradientMeter : public juce::Component
{
public:
    /** The meter's look and scale, set as a whole. */
    struct Style
    {
        float minDb = -60.0f; // level at the bottom of the track
        float maxDb = 6.0f; // level at the top of the track
        float yellowDb = -12.0f; // from here up the bar's top is yellow
        float orangeDb = -6.0f; // from here up, orange
        float redDb = 0.0f; // from here up, red
        juce::Colour barColour = ParvolundTheme::brandBlue; // the bar's foot; the track outline
        juce::Colour altColour = juce::Colour (0x00000000); // the bar's top below yellowDb, unless transparent
        juce::Colour backgroundColour = juce::Colour (0xff10161e);
        juce::Colour trackColour = juce::Colour (0xff18181c);
        juce::Colour bandColour = ParvolundTheme::brandViolet; // target band fill and edges
        float cornerRadius = 2.0f; // of the track, its outline and the bar
        bool fillBackground = true; // fills the whole component; also its opaque flag
    };

    GradientMeter();
    ~GradientMeter() override;

    /** Replaces the style, makes the meter opaque exactly when it fills its background, and
        repaints. */
    void setStyle (const Style& newStyle);

    /** Shows the target band between the two levels (dB) and repaints. */
    void setTargetBand (float lowDb, float highDb);

    /** Shows a level in dB. A level that is not finite shows as one below the bottom of the
        scale. Moves of less than 0.05 dB are ignored, so a steady signal costs no repaints. */
    void setLevelDb (float newLevelDb);

    /** Where a level lies on the scale, from 0 at the bottom to 1 at the top; 0 for a scale with
        no height and for anything that is not a number. */
    float proportionOf (float db) const;

    void paint (juce::Graphics& g) override;

private:
    Style style;
    float levelDb = -120.0f;
    bool showBand = false;
    float bandLowDb = 0.0f;
    float bandHighDb = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GradientMeter)
};
