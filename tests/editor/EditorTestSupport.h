#pragma once

#include "kit/ParvolundTheme.h"

#include <juce_core/juce_core.h>

#include <cstdlib>

/** Helpers shared by the editor's widget tests: the interface language the run expects. */
namespace editortest
{
/** The interface language this run must show: the value of EXPECTED_INTERFACE_LANGUAGE ("ja" or
    "en") when CTest sets it for a run under a chosen locale, else the theme's own answer. */
inline bool expectEnglishInterface()
{
    if (const char* expected = std::getenv ("EXPECTED_INTERFACE_LANGUAGE"))
        return juce::String (expected) == "en";

    return ParvolundTheme::isEnglish();
}
} // namespace editortest
