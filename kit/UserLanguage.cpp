#include "kit/UserLanguage.h"

#include <cstdlib>

namespace ParvolundTheme::detail
{
namespace
{
    juce::String environmentVariable (const char* name)
    {
        const char* value = std::getenv (name);
        return value != nullptr ? juce::String::fromUTF8 (value) : juce::String();
    }

    // "ja_JP.UTF-8@modifier" names the language "ja_JP"; the rest is encoding and variant.
    juce::String withoutEncodingAndModifier (const juce::String& locale)
    {
        return locale.upToFirstOccurrenceOf (".", false, false).upToFirstOccurrenceOf ("@", false, false).trim();
    }
} // namespace

juce::String languageTagFromEnvironment (const LocaleEnvironment& environment)
{
    // LANGUAGE lists preferences in order; an empty entry means nothing.
    for (const auto& entry : juce::StringArray::fromTokens (environment.language, ":", ""))
    {
        const auto tag = withoutEncodingAndModifier (entry);

        if (tag.isNotEmpty())
            return tag;
    }

    for (const auto* locale : { &environment.lcAll, &environment.lcMessages, &environment.lang })
    {
        const auto tag = withoutEncodingAndModifier (*locale);

        if (tag.isNotEmpty())
            return tag;
    }

    return {};
}

LocaleEnvironment currentLocaleEnvironment()
{
    return { environmentVariable ("LANGUAGE"),
             environmentVariable ("LC_ALL"),
             environmentVariable ("LC_MESSAGES"),
             environmentVariable ("LANG") };
}

juce::String userLanguageTag()
{
#if JUCE_LINUX || JUCE_BSD
    // The framework answers a locale description here ("Japanese-Japan"), never a tag, and only for
    // locales that are installed; the locale variables say what the user chose either way.
    return languageTagFromEnvironment (currentLocaleEnvironment());
#else
    return juce::SystemStats::getDisplayLanguage();
#endif
}
} // namespace ParvolundTheme::detail
