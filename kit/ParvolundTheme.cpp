/*
 * Loads the kit's four embedded font faces into function-local static holders, hands out fonts of
 * a limited height built from them, and parses the embedded logo. A TypefaceLoader must be
 * constructed before the embedded faces appear; until then, and after a TypefaceReleaser's
 * destructor empties the holders, each font getter uses its fallback. isEnglish reads the user's
 * language tag once and caches the answer. createLogoBadge returns the logo as a 40 by 40 drawable
 * with its text elements removed.
 */
#include "kit/ParvolundTheme.h"

#include "kit/FontShim.h"
#include "kit/UserLanguage.h"

#include <BinaryData.h>

namespace ParvolundTheme
{
namespace detail
{
    namespace
    {
        // The releaser currently registered; its destructor sets this back to null, so a later
        // loader creates a fresh one.
        TypefaceReleaser* releaser = nullptr;

        void createReleaserIfNone()
        {
            if (releaser == nullptr)
                releaser = new TypefaceReleaser();
        }

        // Fonts never go below 10 px; a height that is not a number gives 10 too.
        float limitedHeight (float height)
        {
            // A height of 8 gives 10, and 13 stays 13.
            return height > 10.0f ? height : 10.0f;
        }
    } // namespace

    TypefaceReleaser::~TypefaceReleaser()
    {
        sansTypeface() = nullptr;
        sansBoldTypeface() = nullptr;
        monoTypeface() = nullptr;
        monoBoldTypeface() = nullptr;
        releaser = nullptr;
    }

    TypefaceReleaser* currentTypefaceReleaser() { return releaser; }

    // Each holder is a function-local static, created on first use and shared by the loader, the
    // font getters and the releaser.
    juce::Typeface::Ptr& sansTypeface()
    {
        static juce::Typeface::Ptr typeface;
        return typeface;
    }

    juce::Typeface::Ptr& sansBoldTypeface()
    {
        static juce::Typeface::Ptr typeface;
        return typeface;
    }

    juce::Typeface::Ptr& monoTypeface()
    {
        static juce::Typeface::Ptr typeface;
        return typeface;
    }

    juce::Typeface::Ptr& monoBoldTypeface()
    {
        static juce::Typeface::Ptr typeface;
        return typeface;
    }

    bool isEnglishLanguageTag (const juce::String& languageTag)
    {
        // The tag is trimmed and lowered first, so " JA_jp " counts as Japanese and gives false.
        // Every other tag gives true, including an empty one.
        const auto tag = languageTag.trim().toLowerCase();
        const bool japanese = tag == "ja" || tag.startsWith ("ja-") || tag.startsWith ("ja_");
        return ! japanese;
    }
} // namespace detail

TypefaceLoader::TypefaceLoader()
{
    struct Resource
    {
        juce::Typeface::Ptr& (*holder)();
        const char* data;
        int size;
    };

    // Pairs each holder accessor with its embedded font data and size, so the loop below fills all
    // four the same way.
    const Resource resources[] = {
        { detail::sansTypeface, BinaryData::NotoSansJPSubset_ttf, BinaryData::NotoSansJPSubset_ttfSize },
        { detail::sansBoldTypeface, BinaryData::NotoSansJPBoldSubset_ttf, BinaryData::NotoSansJPBoldSubset_ttfSize },
        { detail::monoTypeface, BinaryData::JetBrainsMonoRegular_ttf, BinaryData::JetBrainsMonoRegular_ttfSize },
        { detail::monoBoldTypeface, BinaryData::JetBrainsMonoBoldSubset_ttf, BinaryData::JetBrainsMonoBoldSubset_ttfSize },
    };

    for (const auto& resource : resources)
    {
        // Makes sure a releaser exists before any holder is filled; only the first call creates
        // one.
        detail::createReleaserIfNone();
        // Assigning replaces whatever the holder held, so a second loader swaps in newly created
        // faces.
        resource.holder() = juce::Typeface::createSystemTypefaceFor (resource.data, static_cast<size_t> (resource.size));
    }
}

juce::Font sansFont (float height)
{
    const auto h = detail::limitedHeight (height);

    if (auto& typeface = detail::sansTypeface(); typeface != nullptr)
        return fontshim::withTypeface (typeface, h);

    return fontshim::withDefaultTypeface (h, juce::Font::plain);
}

juce::Font sansBoldFont (float height)
{
    const auto h = detail::limitedHeight (height);

    if (auto& typeface = detail::sansBoldTypeface(); typeface != nullptr)
        return fontshim::withTypeface (typeface, h);

    // Without the bold face, the regular family in its bold style, found by name.
    if (auto& typeface = detail::sansTypeface(); typeface != nullptr)
    {
        auto font = fontshim::withTypeface (typeface, h);
        font.setStyleFlags (juce::Font::bold);
        return font;
    }

    return fontshim::withDefaultTypeface (h, juce::Font::bold);
}

juce::Font monoFont (float height)
{
    const auto h = detail::limitedHeight (height);

    if (auto& typeface = detail::monoTypeface(); typeface != nullptr)
        return fontshim::withTypeface (typeface, h);

    // Without the embedded face, the font is requested by family name, and the system decides
    // which face it gets.
    return fontshim::withFamily ("JetBrains Mono", h, juce::Font::plain);
}

juce::Font monoBoldFont (float height)
{
    const auto h = detail::limitedHeight (height);

    if (auto& typeface = detail::monoBoldTypeface(); typeface != nullptr)
        return fontshim::withTypeface (typeface, h);

    // h is already limited, so monoFont's own limit changes nothing here.
    return monoFont (h).boldened();
}

bool isEnglish()
{
    // Computed on the first call only; a later change to the user's language is not seen.
    static const bool english = detail::isEnglishLanguageTag (detail::userLanguageTag());
    return english;
}

std::unique_ptr<juce::Drawable> createLogoBadge()
{
    const auto* data = BinaryData::gloamspirelogo_svg;
    // When the data pointer is null, the text is empty, parsing fails, and the function returns
    // null.
    const auto text = data != nullptr ? juce::String::fromUTF8 (data, BinaryData::gloamspirelogo_svgSize)
                                      : juce::String();

    auto root = juce::parseXML (text);

    if (root == nullptr)
        return nullptr;

    // The names beside the badge are drawn by the editor in its own fonts, so only the art stays.
    for (auto* child = root->getFirstChildElement(); child != nullptr;)
    {
        // The next sibling is read before removal, because removing with true deletes the child.
        // Only direct children of the root are checked.
        auto* next = child->getNextElement();

        if (child->getTagName() == "text")
            root->removeChildElement (child, true);

        child = next;
    }

    // Forces a 40 by 40 viewBox and size, whatever the file declared.
    root->setAttribute ("viewBox", "0 0 40 40");
    root->setAttribute ("width", "40");
    root->setAttribute ("height", "40");

    return juce::Drawable::createFromSVG (*root);
}
} // namespace ParvolundTheme
