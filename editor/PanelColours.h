#pragma once

#include <juce_graphics/juce_graphics.h>

/** The editor's own colours (0xAARRGGBB); the accents are the theme's brand colours. */
namespace PanelColours
{
/** The TALK button's lit LED. Not the help strip's dot, which is 0xffc5f536. */
inline const juce::Colour lime { 0xffc5f636 };

/** Texts of locked or disabled things, and the reverb view's input area. */
inline const juce::Colour dimText { 0xff5d6570 };

/** Sub-captions, the scene description and unselected scene subtitles. */
inline const juce::Colour lightText { 0xffc8c4cf };

/** The Japanese subtitles beside the section titles. */
inline const juce::Colour subtitle { 0xff8a8890 };
} // namespace PanelColours
