#include "editor/GsKnob.h"

#include "kit/ParvolundTheme.h"

#include <cmath>

namespace
{
// Below this arc radius the knob is too small to read and draws nothing.
constexpr float smallestArcRadius = 8.0f;

// Angles closer than this (radians) leave no value arc to draw.
constexpr float smallestArcAngle = 0.0001f;

constexpr float pointerThickness = 2.4f;

// The pointer runs over this part of the arc radius, inside the body.
constexpr float pointerInner = 0.55f;
constexpr float pointerOuter = 0.72f;

constexpr float smallestTextHeight = 12.0f;

// The value text's box, relative to the body radius and to the text height.
constexpr float textBoxScale = 1.3f;
} // namespace

GsKnob::GsKnob (int accentKindToUse)
    : ParvolundKnob (accentKindToUse)
{
}

GsKnob::~GsKnob() = default;

void GsKnob::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const auto c = juce::jmin (w, h) * 0.5f - inset;

    if (c < smallestArcRadius)
        return;

    const auto cx = w * 0.5f;
    const auto cy = h * 0.5f;
    const auto rotary = getRotaryParameters();
    const auto start = rotary.startAngleRadians;
    const auto end = rotary.endAngleRadians;
    const auto enabled = isEnabled();
    const juce::PathStrokeType stroke (trackWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    juce::Path track;
    track.addCentredArc (cx, cy, c, c, 0.0f, start, end, true);
    g.setColour (enabled ? trackColour : trackDisabledColour);
    g.strokePath (track, stroke);

    const auto b = c * bodyRatio;

    // A locked knob shows neither its value nor a pointer: only the dim track and a flat body.
    if (! enabled)
    {
        g.setColour (disabledFillColour);
        g.fillEllipse (cx - b, cy - b, b * 2.0f, b * 2.0f);
        g.setColour (disabledOutlineColour);
        g.drawEllipse (cx - b, cy - b, b * 2.0f, b * 2.0f, 1.0f);
        return;
    }

    const auto a = angleOfValue (getValue());
    const auto o = arcOriginAngle();

    if (std::abs (a - o) > smallestArcAngle)
    {
        juce::Path valueArc;
        valueArc.addCentredArc (cx, cy, c, c, 0.0f, juce::jmin (a, o), juce::jmax (a, o), true);
        g.setColour (getAccentColour());
        g.strokePath (valueArc, stroke);
    }

    // Lit from the upper left: the gradient's centre sits up and to the left of the knob's.
    g.setGradientFill (juce::ColourGradient (bodyInnerColour,
                                             cx - 0.2f * b,
                                             cy - 0.3f * b,
                                             bodyOuterColour,
                                             cx + 0.8f * b,
                                             cy + 0.8f * b,
                                             true));
    g.fillEllipse (cx - b, cy - b, b * 2.0f, b * 2.0f);
    g.setColour (bodyOutlineColour);
    g.drawEllipse (cx - b, cy - b, b * 2.0f, b * 2.0f, 1.0f);

    // Angles run clockwise from twelve o'clock.
    const auto sinA = std::sin (a);
    const auto cosA = std::cos (a);
    g.setColour (pointerColour);
    g.drawLine (cx + sinA * pointerInner * c,
                cy - cosA * pointerInner * c,
                cx + sinA * pointerOuter * c,
                cy - cosA * pointerOuter * c,
                pointerThickness);

    const auto f = juce::jmax (c * textRatio, smallestTextHeight);
    const juce::Rectangle<float> textBox (cx - 0.65f * b, cy - 0.65f * f, textBoxScale * b, textBoxScale * f);
    g.setFont (ParvolundTheme::monoFont (f));
    g.setColour (textColour);
    g.drawText (getValueText(), textBox, juce::Justification::centred, false);
}
