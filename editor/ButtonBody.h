#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The rounded, vertically shaded body that the panel's scene and LED buttons share. Message
    thread, inside a button's paint. */
namespace ButtonBody
{
/** The corner size of the body and its outline. */
inline constexpr float cornerSize = 4.0f;

/** Fills the body of a button of the given size (half a pixel in, so its 1 px outline falls on
    whole pixels) with a vertical gradient from top to bottom and outlines it. While enabled, a
    pressed button is drawn darker and a hovered one brighter, pressed winning over hovered; a
    disabled button never changes with press or hover. */
void draw (juce::Graphics& g,
           int width,
           int height,
           juce::Colour top,
           juce::Colour bottom,
           juce::Colour outline,
           bool enabled,
           bool highlighted,
           bool down);
} // namespace ButtonBody
