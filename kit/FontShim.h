#pragma once

#include <juce_graphics/juce_graphics.h>

/** The few ways the kit and the editor make fonts, in one place, so that moving to the framework's
    font options (juce::FontOptions in JUCE 8) touches only this header. Every font that the kit or
    the editor makes goes through these functions. Header only; any thread that may make fonts. */
namespace fontshim
{
/** A font on this typeface object (its family and style taken from the typeface) at the given
    height: FontOptions (typeface).withHeight (height). The typeface must not be null. */
inline juce::Font withTypeface (const juce::Typeface::Ptr& typeface, float height)
{
    jassert (typeface != nullptr);
    juce::Font font (typeface);
    font.setHeight (height);
    return font;
}

/** The framework's default sans-serif font at the given height and style flags:
    FontOptions (height, styleFlags). */
inline juce::Font withDefaultTypeface (float height, int styleFlags = juce::Font::plain)
{
    return juce::Font (height, styleFlags);
}

/** The font of a family looked up among the system's fonts by name:
    FontOptions (family, height, styleFlags). */
inline juce::Font withFamily (const juce::String& family, float height, int styleFlags = juce::Font::plain)
{
    return juce::Font (family, height, styleFlags);
}
} // namespace fontshim
