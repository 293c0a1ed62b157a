#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The rounded, vertically shaded body that the panel's scene and LED buttons share. Message
    thread, inside a button's paint. */
namespace ButtonBody
{
/** The corner size of the body and its outline. */
inline constexpr float cornerSize = 4.0f;

/** The plain body, top and bottom of its gradient: an unselected scene button, an unlit LED
    button, and either one disabled. */
inline const juce::Colour plainTop { 0xff2a313a };
inline const juce::Colour plainBottom { 0xff181d23 };

/** The outline of either button when it shows no accent. */
inline const juce::Colour plainOutline { 0xff05070a };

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
