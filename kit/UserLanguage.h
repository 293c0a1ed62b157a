#pragma once

#include <juce_core/juce_core.h>

namespace ParvolundTheme::detail
{
/** The locale variables that desktop programs on Linux read for the user's language, in the
    order they consult them. An empty value counts as unset. */
struct LocaleEnvironment
{
    juce::String language; // LANGUAGE: a colon-separated list of preferences
    juce::String lcAll; // LC_ALL
    juce::String lcMessages; // LC_MESSAGES
    juce::String lang; // LANG
};

/** The user's language tag from the locale variables: the first entry of LANGUAGE, else LC_ALL,
    else LC_MESSAGES, else LANG, without its encoding and modifier ("ja_JP.UTF-8" gives "ja_JP").
    Empty when none is set. Needs no installed locale. */
juce::String languageTagFromEnvironment (const LocaleEnvironment& environment);

/** The locale variables of this process. */
LocaleEnvironment currentLocaleEnvironment();

/** The user's preferred interface language as a tag such as "ja-JP" or "en_US": on Linux from
    the locale variables, elsewhere the framework's display language. */
juce::String userLanguageTag();
} // namespace ParvolundTheme::detail
