#include "editor/GradientMeter.h"

#include <algorithm>
#include <cmath>

namespace
{
// The bar's top colour from these levels up.
const juce::Colour yellowTop { 0xffe8c03d };
const juce::Colour orangeTop { 0xffe88a3d };
const juce::Colour redTop { 0xffe84b3d };

// A steady signal jitters by less than this from one tick to the next.
constexpr float repaintThresholdDb = 0.05f;

constexpr juce::uint8 outlineAlpha = 0x14;
constexpr juce::uint8 bandFillAlpha = 0x2e;
} // namespace

GradientMeter::GradientMeter()
{
    setOpaque (style.fillBackground);
}

GradientMeter::~GradientMeter() = default;

void GradientMeter::setStyle (const Style& newStyle)
{
    style = newStyle;
    setOpaque (style.fillBackground);
    repaint();
}

void GradientMeter::setTargetBand (float lowDb, float highDb)
{
    bandLowDb = lowDb;
    bandHighDb = highDb;
    showBand = true;
    repaint();
}

void GradientMeter::setLevelDb (float newLevelDb)
{
    if (! std::isfinite (newLevelDb))
        newLevelDb = style.minDb - 1.0f;

    if (std::abs (newLevelDb - levelDb) < repaintThresholdDb)
        return;

    levelDb = newLevelDb;
    repaint();
}

float GradientMeter::proportionOf (float db) const
{
    const auto range = style.maxDb - style.minDb;

    if (! (range > 0.0f))
        return 0.0f;

    const auto t = (db - style.minDb) / range;

    if (! std::isfinite (t) || t < 0.0f)
        return 0.0f;

    return std::min (t, 1.0f);
}

void GradientMeter::paint (juce::Graphics& g)
{
    if (style.fillBackground)
        g.fillAll (style.backgroundColour);

    const auto width = static_cast<float> (std::max (getWidth() - 1, 0));
    const auto height = static_cast<float> (std::max (getHeight() - 1, 0));

    if (! std::isfinite (width) || ! std::isfinite (height) || width <= 0.0f || height <= 0.0f)
        return;

    // Inset by half a pixel so the 1 px outline falls on whole pixels.
    const juce::Rectangle<float> inner (0.5f, 0.5f, width, height);
    const auto bottom = height + 0.5f;

    g.setColour (style.trackColour);
    g.fillRoundedRectangle (inner, style.cornerRadius);

    g.setColour (style.barColour.withAlpha (outlineAlpha));
    g.drawRoundedRectangle (inner, style.cornerRadius, 1.0f);

    if (showBand)
    {
        // Whole pixel rows, so the band's edges stay crisp; std::round takes halves away from zero.
        const auto yTop = std::round (bottom - proportionOf (bandHighDb) * height);
        const auto yBottom = std::round (bottom - proportionOf (bandLowDb) * height);

        g.setColour (style.bandColour.withAlpha (bandFillAlpha));
        g.fillRect (juce::Rectangle<float> (0.5f, yTop, width, yBottom - yTop));

        // The edges are drawn opaque whatever the band colour's own alpha.
        g.setColour (style.bandColour.withAlpha (static_cast<juce::uint8> (0xff)));
        g.fillRect (juce::Rectangle<float> (0.5f, yTop, width, 1.0f));
        g.fillRect (juce::Rectangle<float> (0.5f, yBottom - 1.0f, width, 1.0f));
    }

    const auto barHeight = proportionOf (levelDb) * height;

    if (barHeight <= 0.0f)
        return;

    auto topColour = style.barColour;

    if (levelDb >= style.redDb)
        topColour = redTop;
    else if (levelDb >= style.orangeDb)
        topColour = orangeTop;
    else if (levelDb >= style.yellowDb)
        topColour = yellowTop;
    else if (style.altColour.getAlpha() != 0)
        topColour = style.altColour;

    // The gradient spans the bar itself, from its foot to its current top.
    g.setGradientFill (juce::ColourGradient (style.barColour, 0.5f, bottom, topColour, 0.5f, bottom - barHeight, false));
    g.fillRoundedRectangle (juce::Rectangle<float> (0.5f, bottom - barHeight, width, barHeight), style.cornerRadius);
}
