#pragma once

#include <juce_core/juce_core.h>

// Every interface text exists as a Japanese and an English UTF-8 literal; these choose between
// them each time a text is asked for. Message thread.

/** en in the English interface, ja otherwise; a null text gives an empty string. */
juce::String pickText (const char* ja, const char* en);

/** True in the Japanese interface. */
bool isJapanese();

/** The UTF-8 text as a string, or an empty string for a null pointer. */
juce::String textOrEmpty (const char* text);
