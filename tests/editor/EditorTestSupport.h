#pragma once

#include "editor/GradientMeter.h"
#include "kit/ParvolundTheme.h"

#include <juce_core/juce_core.h>

#include <cstdlib>

/** Helpers shared by the editor's widget tests: the output meter's style on the panel and the
    interface language the run expects. */
namespace editortest
{
/** The editor's output meter as the panel sets it up: -60..0 dB with its thresholds at -15, -9
    and -3 dB, on a 40 x 260 meter with a cyan band. */
inline GradientMeter::Style panelStyle()
{
    GradientMeter::Style style;
    style.minDb = -60.0f;
    style.maxDb = 0.0f;
    style.yellowDb = -15.0f;
    style.orangeDb = -9.0f;
    style.redDb = -3.0f;
    style.barColour = juce::Colour (0xff378add);
    style.altColour = juce::Colour (0xff36d6e7);
    style.backgroundColour = juce::Colour (0xff13181f);
    style.trackColour = juce::Colour (0xff06090c);
    style.bandColour = juce::Colour (0xff36d6e7);
    style.cornerRadius = 2.0f;
    style.fillBackground = true;
    return style;
}

/** The interface language this run must show: the value of EXPECTED_INTERFACE_LANGUAGE ("ja" or
    "en") when CTest sets it for a run under a chosen locale, else the theme's own answer. */
inline bool expectEnglishInterface()
{
    if (const char* expected = std::getenv ("EXPECTED_INTERFACE_LANGUAGE"))
        return juce::String (expected) == "en";

    return ParvolundTheme::isEnglish();
}
} // namespace editortest
