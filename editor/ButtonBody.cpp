/*
 * Tints the gradient's two ends for press or hover, then fills the half-pixel-inset rounded body
 * and strokes its 1 px outline on top.
 */
#include "editor/ButtonBody.h"

#include <algorithm>

namespace ButtonBody
{
namespace
{
    // Channel factors 1 / 1.15 when pressed and 1 / 1.08 towards white when hovered.
    constexpr float pressedDarkening = 0.15f;
    constexpr float hoverBrightening = 0.08f;
} // namespace

void draw (juce::Graphics& g,
           int width,
           int height,
           juce::Colour top,
           juce::Colour bottom,
           juce::Colour outline,
           bool enabled,
           bool highlighted,
           bool down)
{
    // Clamped at zero so a zero-sized button gives an empty body instead of a negative width or
    // height.
    const auto innerWidth = static_cast<float> (std::max (width - 1, 0));
    const auto innerHeight = static_cast<float> (std::max (height - 1, 0));
    const juce::Rectangle<float> body (0.5f, 0.5f, innerWidth, innerHeight);

    if (enabled && down)
    {
        top = top.darker (pressedDarkening);
        bottom = bottom.darker (pressedDarkening);
    }
    else if (enabled && highlighted)
    {
        top = top.brighter (hoverBrightening);
        bottom = bottom.brighter (hoverBrightening);
    }

    // The gradient spans the body's own top and bottom edges: for a 24 px tall button, from y 0.5
    // to 23.5.
    g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.5f, bottom, 0.0f, innerHeight + 0.5f, false));
    g.fillRoundedRectangle (body, cornerSize);

    g.setColour (outline);
    g.drawRoundedRectangle (body, cornerSize, 1.0f);
}
} // namespace ButtonBody
