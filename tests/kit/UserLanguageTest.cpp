/*
 * Tests that the language tag comes from the first set locale variable, checked in the order
 * LANGUAGE, LC_ALL, LC_MESSAGES, LANG. The codeset after a dot and any modifier after an at sign
 * are dropped, and surrounding spaces are trimmed. Only the first non-empty entry of a
 * colon-separated LANGUAGE list counts. On Linux a second test checks that the real process
 * environment feeds the same pure function.
 */
#include "kit/UserLanguage.h"

#include <gtest/gtest.h>

namespace
{
using ParvolundTheme::detail::languageTagFromEnvironment;
using ParvolundTheme::detail::LocaleEnvironment;

// One environment per row, with fields in the order LocaleEnvironment takes them, followed by the
// tag it should yield; an empty string stands for an unset variable.
struct EnvironmentRow
{
    const char* language;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* expectedTag;
};

TEST (UserLanguage, TagComesFromTheFirstLocaleVariableThatIsSet)
{
    const EnvironmentRow rows[] = {
        { "", "", "", "", "" },
        { "", "", "", "ja_JP.UTF-8", "ja_JP" },
        { "", "", "", "ja_JP", "ja_JP" },
        { "", "", "", "ja_JP.eucJP@traditional", "ja_JP" },
        { "", "", "", "en_US.UTF-8", "en_US" },
        { "", "", "", "C.UTF-8", "C" },
        { "", "", "", "C", "C" },
        { "", "", "ja_JP.UTF-8", "en_US.UTF-8", "ja_JP" },
        { "", "en_GB.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", "en_GB" },
        { "ja", "en_US.UTF-8", "en_US.UTF-8", "en_US.UTF-8", "ja" },
        { "ja:en_US", "", "", "en_US.UTF-8", "ja" },
        { "en_US:ja", "", "", "ja_JP.UTF-8", "en_US" },
        // Empty list entries are no preference: the first real one counts.
        { ":ja_JP", "", "", "en_US.UTF-8", "ja_JP" },
        { ":", "", "", "ja_JP.UTF-8", "ja_JP" },
        { "", "", "", "  ja_JP.UTF-8 ", "ja_JP" },
    };

    for (const auto& row : rows)
    {
        // Names all four variables so that a failing row can be told apart from the others in the
        // output.
        SCOPED_TRACE (juce::String ("LANGUAGE=") + row.language + " LC_ALL=" + row.lcAll
                      + " LC_MESSAGES=" + row.lcMessages + " LANG=" + row.lang);
        const LocaleEnvironment environment { row.language, row.lcAll, row.lcMessages, row.lang };
        EXPECT_EQ (languageTagFromEnvironment (environment), juce::String (row.expectedTag));
    }
}

#if JUCE_LINUX
// Only LANG is compared with std::getenv; userLanguageTag must equal the pure function applied to
// whatever currentLocaleEnvironment read.
TEST (UserLanguage, ReadsTheProcessEnvironment)
{
    const auto environment = ParvolundTheme::detail::currentLocaleEnvironment();
    EXPECT_EQ (environment.lang, juce::String::fromUTF8 (std::getenv ("LANG") != nullptr ? std::getenv ("LANG") : ""));
    EXPECT_EQ (ParvolundTheme::detail::userLanguageTag(), languageTagFromEnvironment (environment));
}
#endif
} // namespace
