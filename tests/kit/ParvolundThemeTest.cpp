/*
 * Checks the theme's font getters, user-language detection, logo badge and embedded font
 * resources. The fixture empties the process-wide typeface holders in detail around each test. A
 * TypefaceLoader fills those holders, and the getters build fonts from them, falling back to the
 * default sans name or a named mono family when a holder is empty. The language tests drive the
 * tag parser and check that isEnglish keeps its first answer. The resource tests parse the
 * character map of each embedded TrueType file and compare it with a list made of fixed ranges
 * plus JIS level-1 kanji decoded through iconv.
 */
#include "kit/ParvolundTheme.h"
#include "kit/UserLanguage.h"
#include "tests/kit/LoadedTypefaces.h"

#include <BinaryData.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <iconv.h>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace
{
namespace detail = ParvolundTheme::detail;

// Every test starts, and leaves the process, with no typeface loaded.
class ParvolundThemeFonts : public ::testing::Test
{
protected:
    // Clearing in both SetUp and TearDown means a test that stops at a failed ASSERT still leaves
    // no faces behind for the next test, and no test depends on run order.
    void SetUp() override { clearTypefaces(); }
    void TearDown() override { clearTypefaces(); }
};

// Pairs a printable name with a getter so one loop can check all four getters and the trace can
// say which one failed.
struct Getter
{
    const char* name;
    juce::Font (*get) (float);
};

const Getter getters[] = {
    { "sansFont", ParvolundTheme::sansFont },
    { "sansBoldFont", ParvolundTheme::sansBoldFont },
    { "monoFont", ParvolundTheme::monoFont },
    { "monoBoldFont", ParvolundTheme::monoBoldFont },
};

// Zero, negative, below-ten and NaN heights all come out as 10, while 10 and 13.5 pass through
// unchanged. Running both passes shows the same floor on the fallback path and on the
// embedded-face path.
TEST_F (ParvolundThemeFonts, HeightsBelowTenGiveTenForEveryGetterLoadedOrNot)
{
    const struct
    {
        float requested;
        float expected;
    } rows[] = {
        { 9.0f, 10.0f },
        { 0.0f, 10.0f },
        { -5.0f, 10.0f },
        { 10.0f, 10.0f },
        { 13.5f, 13.5f },
        { std::numeric_limits<float>::quiet_NaN(), 10.0f },
    };

    // The unloaded pass must run first: leaving the loader's scope does not empty the holders (see
    // the shutdown test), so a loaded pass run earlier would leave faces behind for the unloaded
    // one.
    for (const bool loaded : { false, true })
    {
        // Held in a unique_ptr so that a loader is constructed only on the loaded pass, and lives
        // until the end of that iteration.
        std::unique_ptr<ParvolundTheme::TypefaceLoader> loader;

        if (loaded)
            loader = std::make_unique<ParvolundTheme::TypefaceLoader>();

        for (const auto& getter : getters)
            for (const auto& row : rows)
            {
                SCOPED_TRACE (juce::String (getter.name) + (loaded ? " loaded" : " not loaded") + " at "
                              + juce::String (row.requested));
                EXPECT_FLOAT_EQ (getter.get (row.requested).getHeight(), row.expected);
            }
    }
}

// With empty holders, the sans getters name the platform's default sans-serif family, the mono
// getters ask for their family by name, and bold is expressed only through the style flags.
TEST_F (ParvolundThemeFonts, BeforeAnyLoaderTheGettersFallBack)
{
    const auto sans = ParvolundTheme::sansFont (12.0f);
    EXPECT_EQ (sans.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    EXPECT_FLOAT_EQ (sans.getHeight(), 12.0f);
    EXPECT_EQ (sans.getStyleFlags(), juce::Font::plain);

    const auto sansBold = ParvolundTheme::sansBoldFont (12.0f);
    EXPECT_EQ (sansBold.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    EXPECT_EQ (sansBold.getStyleFlags(), juce::Font::bold);

    const auto mono = ParvolundTheme::monoFont (12.0f);
    EXPECT_EQ (mono.getTypefaceName(), "JetBrains Mono");
    EXPECT_FLOAT_EQ (mono.getHeight(), 12.0f);
    EXPECT_EQ (mono.getStyleFlags(), juce::Font::plain);

    const auto monoBold = ParvolundTheme::monoBoldFont (12.0f);
    EXPECT_EQ (monoBold.getTypefaceName(), "JetBrains Mono");
    EXPECT_EQ (monoBold.getStyleFlags(), juce::Font::bold);
}

// Each loaded getter must return a font whose typeface is the very object stored in the matching
// holder. Family and style come from the names inside the embedded files: the bold sans face
// reports its own family with a Regular style, while the bold mono face shares the regular family
// name with a Bold style.
TEST_F (ParvolundThemeFonts, LoadedGettersUseTheCompiledInFaces)
{
    ParvolundTheme::TypefaceLoader loader;

    const struct
    {
        juce::Font font;
        // A reference to the holder rather than a copy, so the check reads the holder's value
        // after the loader has filled it.
        juce::Typeface::Ptr& holder;
        const char* family;
        const char* style;
    } rows[] = {
        { ParvolundTheme::sansFont (12.0f), detail::sansTypeface(), "Noto Sans JP", "Regular" },
        { ParvolundTheme::sansBoldFont (12.0f), detail::sansBoldTypeface(), "Noto Sans JP Bold", "Regular" },
        { ParvolundTheme::monoFont (12.0f), detail::monoTypeface(), "JetBrains Mono", "Regular" },
        { ParvolundTheme::monoBoldFont (12.0f), detail::monoBoldTypeface(), "JetBrains Mono", "Bold" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.family) + " " + row.style);
        // Stops the test before the comparisons when a holder is empty, because a null pointer
        // would otherwise match a font that fell back to no typeface.
        ASSERT_NE (row.holder, nullptr);
        EXPECT_EQ (row.font.getTypefacePtr(), row.holder);
        EXPECT_EQ (row.font.getTypefaceName(), row.family);
        EXPECT_EQ (row.font.getTypefaceStyle(), row.style);
        EXPECT_FLOAT_EQ (row.font.getHeight(), 12.0f);
    }
}

// Empties the bold holders after loading, so the bold getters must fall back to the regular face's
// family with the bold flag set. Height still follows the request.
TEST_F (ParvolundThemeFonts, WithOnlyRegularFacesTheBoldGettersAskForTheBoldStyle)
{
    ParvolundTheme::TypefaceLoader loader;
    detail::sansBoldTypeface() = nullptr;
    detail::monoBoldTypeface() = nullptr;

    const auto sansBold = ParvolundTheme::sansBoldFont (14.0f);
    EXPECT_EQ (sansBold.getTypefaceName(), "Noto Sans JP");
    EXPECT_EQ (sansBold.getStyleFlags(), juce::Font::bold);
    EXPECT_FLOAT_EQ (sansBold.getHeight(), 14.0f);

    const auto monoBold = ParvolundTheme::monoBoldFont (14.0f);
    EXPECT_EQ (monoBold.getTypefaceName(), "JetBrains Mono");
    EXPECT_TRUE (monoBold.isBold());
    EXPECT_FLOAT_EQ (monoBold.getHeight(), 14.0f);

    // A lone bold face serves the bold getter; the regular getter still falls back.
    clearTypefaces();
    // A fresh loader after clearTypefaces refills all four holders. Only the regular sans holder
    // is then emptied, to show that each getter looks at its own holder.
    ParvolundTheme::TypefaceLoader second;
    detail::sansTypeface() = nullptr;
    EXPECT_EQ (ParvolundTheme::sansBoldFont (12.0f).getTypefaceName(), "Noto Sans JP Bold");
    EXPECT_EQ (ParvolundTheme::sansFont (12.0f).getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
}

// A second loader creates new Typeface objects rather than reusing the old ones. A font made
// earlier holds its own reference-counted pointer to the first face, so it can still measure and
// draw after the holders have moved on.
TEST_F (ParvolundThemeFonts, ASecondLoadReplacesTheFacesAndEarlierFontsStayUsable)
{
    auto first = std::make_unique<ParvolundTheme::TypefaceLoader>();
    // Holding the first face here keeps it alive, so its address cannot be reused by the second
    // load and the inequality check below stays meaningful.
    const juce::Typeface::Ptr firstSans = detail::sansTypeface();
    const auto earlierFont = ParvolundTheme::sansFont (20.0f);
    // Destroying the first loader before the second is made shows that a new load does not need
    // the earlier loader to still exist.
    first.reset();

    ParvolundTheme::TypefaceLoader second;
    ASSERT_NE (detail::sansTypeface(), nullptr);
    EXPECT_NE (detail::sansTypeface(), firstSans);
    EXPECT_EQ (ParvolundTheme::sansFont (20.0f).getTypefacePtr(), detail::sansTypeface());

    // The earlier font keeps its own face alive and still draws with it.
    EXPECT_EQ (earlierFont.getTypefacePtr(), firstSans);
    // At height 20, a width above 20 for this two-character UTF-8 text shows the old face still
    // yields real glyph advances rather than zero-width gaps.
    EXPECT_GT (earlierFont.getStringWidthFloat (juce::String::fromUTF8 ("\xe6\xae\x8b\xe9\x9f\xbf")), 20.0f);

    // The image starts fully transparent, so any pixel with alpha above 128 after drawing white
    // text must come from a rendered glyph.
    juce::Image image (juce::Image::ARGB, 60, 30, true);
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.setFont (earlierFont);
        g.drawText ("Hall", 0, 0, 60, 30, juce::Justification::centred);
    }

    int inked = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            inked += image.getPixelAt (x, y).getAlpha() > 128 ? 1 : 0;

    // More than 20 inked pixels in a 60 by 30 area shows that glyphs were drawn, not just an empty
    // layout.
    EXPECT_GT (inked, 20);
}

// Leaving the loader's scope keeps the faces. Only DeletedAtShutdown::deleteAll runs the releaser,
// which empties all four holders and clears its own pointer; a later loader then registers a new
// releaser and refills the holders.
TEST_F (ParvolundThemeFonts, ShutdownReleasesTheFacesAndTheNextLoaderMakesANewReleaser)
{
    {
        ParvolundTheme::TypefaceLoader loader;
    }
    // Confirms that a releaser was registered and faces loaded, so the post-shutdown checks below
    // test a real release and not an empty start.
    ASSERT_NE (detail::currentTypefaceReleaser(), nullptr);
    ASSERT_NE (detail::monoBoldTypeface(), nullptr);

    // What the framework runs when the module shuts its interface support down.
    juce::DeletedAtShutdown::deleteAll();

    EXPECT_EQ (detail::currentTypefaceReleaser(), nullptr);
    EXPECT_EQ (detail::sansTypeface(), nullptr);
    EXPECT_EQ (detail::sansBoldTypeface(), nullptr);
    EXPECT_EQ (detail::monoTypeface(), nullptr);
    EXPECT_EQ (detail::monoBoldTypeface(), nullptr);
    // After release, the getters are back on the fallback path without needing any loader call.
    EXPECT_EQ (ParvolundTheme::sansFont (12.0f).getTypefaceName(), juce::Font::getDefaultSansSerifFontName());

    ParvolundTheme::TypefaceLoader next;
    EXPECT_NE (detail::currentTypefaceReleaser(), nullptr);
    EXPECT_NE (detail::sansTypeface(), nullptr);
    EXPECT_EQ (ParvolundTheme::sansFont (12.0f).getTypefaceName(), "Noto Sans JP");
}

// After trimming surrounding whitespace and ignoring case, only "ja" on its own or followed by '-'
// or '_' counts as Japanese. Longer words that start with "ja", such as "jam", are English, and so
// are empty and blank tags.
TEST (ParvolundThemeLanguage, OnlyJapaneseTagsGiveJapanese)
{
    const struct
    {
        const char* tag;
        bool english;
    } rows[] = {
        { "ja", false },
        { "JA", false },
        { " ja-JP ", false },
        { "ja_JP", false },
        { "ja-Jpan-JP", false },
        { "\tJa_jp\n", false },
        { "jam", true },
        { "japanese", true },
        { "Japanese-Japan", true },
        { "en-US", true },
        { "en_US", true },
        { "C", true },
        { "", true },
        { "  ", true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String ("tag \"") + row.tag + "\"");
        // The parser answers "is English", so true means any tag that is not Japanese.
        EXPECT_EQ (detail::isEnglishLanguageTag (row.tag), row.english);
    }
}

// Restores one environment variable when it goes out of scope.
class ScopedEnvironmentVariable
{
public:
    // Copies the old value into a std::string because a later setenv may overwrite the storage
    // that getenv returned. The name pointer itself is kept, not copied, so it must outlive this
    // object; string literals do.
    ScopedEnvironmentVariable (const char* variableName, const char* value)
        : name (variableName)
    {
        if (const char* old = std::getenv (name))
            previous = std::string (old);

        ::setenv (name, value, 1);
    }

    // Restores the value seen at construction, or removes the variable if it did not exist then,
    // so later tests see the environment unchanged.
    ~ScopedEnvironmentVariable()
    {
        if (previous.has_value())
            ::setenv (name, previous->c_str(), 1);
        else
            ::unsetenv (name);
    }

private:
    const char* name;
    std::optional<std::string> previous;
};

#if JUCE_LINUX
// Sets LANGUAGE to the opposite of the first answer. The ASSERT confirms that the change really
// flips what userLanguageTag reads, so the final check can only pass if isEnglish returned its
// kept answer rather than asking again.
TEST (ParvolundThemeLanguage, TheAnswerIsKeptWhenTheLanguageChangesLater)
{
    const bool first = ParvolundTheme::isEnglish();

    ScopedEnvironmentVariable language ("LANGUAGE", first ? "ja_JP" : "en_US");
    ASSERT_NE (detail::isEnglishLanguageTag (detail::userLanguageTag()), first);
    EXPECT_EQ (ParvolundTheme::isEnglish(), first);
}
#endif

// Run by CTest once under a Japanese and once under an English locale, with
// EXPECTED_INTERFACE_LANGUAGE saying which answer that locale must give.
TEST (ParvolundThemeLanguage, IsEnglishFollowsTheUserLocale)
{
    // Without the variable, no locale is known, so only agreement between isEnglish and the tag
    // parser is checked.
    const char* expected = std::getenv ("EXPECTED_INTERFACE_LANGUAGE");

    if (expected == nullptr)
    {
        EXPECT_EQ (ParvolundTheme::isEnglish(), detail::isEnglishLanguageTag (detail::userLanguageTag()));
        return;
    }

    // Any value other than the two accepted ones fails, and the value is printed.
    ASSERT_TRUE (juce::String (expected) == "ja" || juce::String (expected) == "en") << expected;
    EXPECT_EQ (ParvolundTheme::isEnglish(), juce::String (expected) == "en");
}

// Depth-first, pre-order: each child is added before its own descendants, so nested drawables are
// searched as well as direct children.
void collectParts (const juce::Component& parent, std::vector<const juce::Component*>& found)
{
    for (auto* child : parent.getChildren())
    {
        found.push_back (child);
        collectParts (*child, found);
    }
}

// Each call returns its own badge: a composite with a 40 by 40 content area, at least six drawable
// parts and no text parts. Its drawn bounds lie inside the square, and sampled pixels confirm the
// fill and the outline colours.
TEST (ParvolundThemeLogo, TheBadgeIsTheArtAloneInAFortyUnitSquare)
{
    const auto badge = ParvolundTheme::createLogoBadge();
    const auto other = ParvolundTheme::createLogoBadge();
    ASSERT_NE (badge, nullptr);
    ASSERT_NE (other, nullptr);
    EXPECT_NE (badge.get(), other.get());

    auto* composite = dynamic_cast<juce::DrawableComposite*> (badge.get());
    ASSERT_NE (composite, nullptr);
    EXPECT_EQ (composite->getContentArea(), juce::Rectangle<float> (0.0f, 0.0f, 40.0f, 40.0f));

    std::vector<const juce::Component*> parts;
    collectParts (*composite, parts);
    EXPECT_GE (parts.size(), 6u);

    for (auto* part : parts)
        EXPECT_EQ (dynamic_cast<const juce::DrawableText*> (part), nullptr);

    // The art stays inside the square; the names that stood right of it are gone.
    EXPECT_TRUE (juce::Rectangle<float> (0.0f, 0.0f, 40.0f, 40.0f).contains (composite->getDrawableBounds()));

    juce::Image image (juce::Image::ARGB, 40, 40, true);
    {
        juce::Graphics g (image);
        // stretchToFit from a 40-unit content area onto a 40-pixel image maps one unit to one
        // pixel, so the sampled pixel coordinates are art coordinates.
        badge->drawWithin (g, image.getBounds().toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
    }
    // The square's dark fill shows between its outline and the left curtain.
    EXPECT_EQ (image.getPixelAt (4, 20).getARGB(), 0xff0d1218u);
    // The blue outline runs along the top edge.
    const auto edge = image.getPixelAt (20, 0);
    EXPECT_GT (edge.getAlpha(), 0);
    // Blue exceeding red by more than 40 separates the outline from a grey or white edge.
    EXPECT_GT (edge.getBlue(), edge.getRed() + 40);
}

// The raw resource keeps both name texts, a 186 by 40 viewBox and an element with id badge-art,
// with CRLF line endings throughout.
TEST (ParvolundThemeLogo, TheResourceHoldsTheNamesAndCrLfLines)
{
    const juce::String svg = juce::String::fromUTF8 (BinaryData::gloamspirelogo_svg, BinaryData::gloamspirelogo_svgSize);
    EXPECT_TRUE (svg.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    // Removing every CRLF pair and finding no LF left proves that no line ends in a bare LF.
    EXPECT_FALSE (svg.replace ("\r\n", "").containsChar ('\n'));

    const auto root = juce::parseXML (svg);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getStringAttribute ("viewBox"), "0 0 186 40");

    juce::StringArray texts;
    // Only direct children of the root named "text" are collected, in document order.
    for (auto* child : root->getChildWithTagNameIterator ("text"))
        texts.add (child->getAllSubText());

    EXPECT_EQ (texts, juce::StringArray ({ "PARVOLUND ZEMVO", "GLOAMSPIRE" }));
    EXPECT_NE (root->getChildByAttribute ("id", "badge-art"), nullptr);
}

//==============================================================================
// Reads the code points that a TrueType font's character map assigns to a glyph, from its
// Windows Unicode subtable (format 12, else format 4).
class CharacterMap
{
public:
    // Walks the table directory: the table count is at byte 4, and 16-byte records start at byte
    // 12, each with its tag first and its offset at +8. Every record whose tag matches is handed
    // to readCmap.
    CharacterMap (const char* fontData, int fontSize)
        : bytes (reinterpret_cast<const juce::uint8*> (fontData)), size (static_cast<size_t> (fontSize))
    {
        const auto numTables = read16 (4);

        for (uint32_t i = 0; i < numTables; ++i)
        {
            const auto record = 12 + 16 * i;

            if (read32 (record) == 0x636d6170) // 'cmap'
                readCmap (read32 (record + 8));
        }
    }

    // The code points are kept in a set, so count gives distinct mapped code points only.
    bool contains (uint32_t codePoint) const { return codePoints.count (codePoint) > 0; }
    size_t count() const { return codePoints.size(); }

private:
    // Reads a big-endian value and returns 0 past the end of the data, so truncated input gives
    // zero counts that end the loops instead of reading out of bounds.
    uint32_t read16 (size_t offset) const
    {
        return offset + 2 <= size ? (uint32_t (bytes[offset]) << 8) | bytes[offset + 1] : 0;
    }

    // Joins two big-endian halves, so it inherits read16's zero past the end.
    uint32_t read32 (size_t offset) const { return (read16 (offset) << 16) | read16 (offset + 2); }

    // The cmap header has its encoding-record count at +2, and 8-byte records from +4 hold the
    // platform, the encoding and a subtable offset relative to the cmap start. A Windows
    // full-Unicode format 12 subtable is preferred over a Windows BMP format 4 one. Zero serves as
    // "not found"; if several records match one kind, the last one wins.
    void readCmap (size_t cmap)
    {
        size_t format4 = 0, format12 = 0;

        for (uint32_t i = 0; i < read16 (cmap + 2); ++i)
        {
            const auto record = cmap + 4 + 8 * i;
            const auto platform = read16 (record);
            const auto encoding = read16 (record + 2);
            const auto subtable = cmap + read32 (record + 4);

            if (platform == 3 && encoding == 10 && read16 (subtable) == 12)
                format12 = subtable;
            else if (platform == 3 && encoding == 1 && read16 (subtable) == 4)
                format4 = subtable;
        }

        if (format12 != 0)
            readFormat12 (format12);
        else if (format4 != 0)
            readFormat4 (format4);
    }

    // The group count is at +12, and 12-byte groups start at +16, each holding first code, last
    // code and first glyph. A code point counts only when its glyph is not 0: a group 0x41 to 0x43
    // starting at glyph 5 adds three code points, while one starting at glyph 0 skips its first
    // code.
    void readFormat12 (size_t table)
    {
        for (uint32_t group = 0; group < read32 (table + 12); ++group)
        {
            const auto record = table + 16 + 12 * group;
            const auto first = read32 (record), last = read32 (record + 4), firstGlyph = read32 (record + 8);

            for (auto c = first; c <= last; ++c)
                if (firstGlyph + (c - first) != 0)
                    codePoints.insert (c);
        }
    }

    // The segment count is stored doubled at +6. End codes start at +14, followed by a 2-byte pad,
    // so start codes begin 2*segments+2 later, then deltas and range offsets. With 3 segments:
    // ends at +14, starts at +22, deltas at +28 and range offsets at +34.
    void readFormat4 (size_t table)
    {
        const auto segments = read16 (table + 6) / 2;
        const auto ends = table + 14, starts = ends + 2 * segments + 2;
        const auto deltas = starts + 2 * segments, rangeOffsets = deltas + 2 * segments;

        for (uint32_t s = 0; s < segments; ++s)
        {
            const auto end = read16 (ends + 2 * s), start = read16 (starts + 2 * s);
            const auto delta = read16 (deltas + 2 * s), rangeOffset = read16 (rangeOffsets + 2 * s);

            // Stops at 0xffff, which is the end code of the closing segment.
            for (auto c = start; c <= end && c != 0xffff; ++c)
            {
                uint32_t glyph = 0;

                // With a zero range offset, the glyph is the code plus delta modulo 65536: delta
                // 0xffe0 with code 0x41 gives 0x21. Otherwise the range offset is a byte distance
                // from its own entry into the glyph array; an index of 0 means no glyph, and any
                // other index gets the delta added modulo 65536.
                if (rangeOffset == 0)
                    glyph = (c + delta) & 0xffff;
                else if (const auto index = read16 (rangeOffsets + 2 * s + rangeOffset + 2 * (c - start)); index != 0)
                    glyph = (index + delta) & 0xffff;

                if (glyph != 0)
                    codePoints.insert (c);
            }
        }
    }

    // Not owned, and only read during construction, so the font data needs to outlive the
    // constructor call and no longer.
    const juce::uint8* bytes;
    size_t size;
    std::set<uint32_t> codePoints;
};

// Both ends are inclusive, so span (0x20, 0x7e) gives 95 points; if first is greater than last,
// the result is empty.
std::vector<uint32_t> span (uint32_t first, uint32_t last)
{
    std::vector<uint32_t> points;
    for (auto c = first; c <= last; ++c)
        points.push_back (c);
    return points;
}

void append (std::vector<uint32_t>& to, const std::vector<uint32_t>& points)
{
    to.insert (to.end(), points.begin(), points.end());
}

// The level-1 kanji of JIS X 0208 (rows 16 to 47), decoded from EUC-JP by the C library.
std::vector<uint32_t> jisLevel1Kanji()
{
    // If the converter cannot be opened, the list stays empty, and the size assertion in the test
    // fails rather than the code crashing.
    std::vector<uint32_t> kanji;
    const auto converter = ::iconv_open ("UTF-32LE", "EUC-JP");

    if (converter == reinterpret_cast<iconv_t> (-1))
        return kanji;

    for (int row = 16; row <= 47; ++row)
        for (int cell = 1; cell <= 94; ++cell)
        {
            // EUC-JP encodes row r and cell c as the bytes 0xa0+r and 0xa0+c, so row 16, cell 1
            // becomes 0xb0 0xa1.
            char in[2] = { static_cast<char> (0xa0 + row), static_cast<char> (0xa0 + cell) };
            uint32_t out = 0;
            char* inPointer = in;
            auto* outPointer = reinterpret_cast<char*> (&out);
            size_t inLeft = 2, outLeft = sizeof (out);

            // A cell is kept only when conversion succeeds and fills all four output bytes, so
            // unassigned cells drop out: rows 16 to 46 give 31*94 = 2914, and row 47 adds its 51
            // assigned cells, for 2965. The UTF-32LE bytes are swapped to host order on big-endian
            // machines, and the converter state is reset after each cell.
            if (::iconv (converter, &inPointer, &inLeft, &outPointer, &outLeft) != static_cast<size_t> (-1) && outLeft == 0)
                kanji.push_back (juce::ByteOrder::swapIfBigEndian (out));

            ::iconv (converter, nullptr, nullptr, nullptr, nullptr);
        }

    ::iconv_close (converter);
    return kanji;
}

// Covers printable ASCII, the upper Latin-1 half, listed punctuation, arrows and shapes, CJK
// symbols, kana, full-width forms and level-1 kanji. The ranges do not overlap, and the test still
// deduplicates them through a set.
std::vector<uint32_t> japaneseCoverage()
{
    std::vector<uint32_t> points;
    append (points, span (0x20, 0x7e));
    append (points, span (0xa0, 0xff));
    for (const auto& range : std::vector<std::pair<uint32_t, uint32_t>> {
             { 0x2010, 0x2016 }, { 0x2018, 0x201a }, { 0x201c, 0x201e }, { 0x2020, 0x2022 }, { 0x2025, 0x2027 }, { 0x2030, 0x2030 }, { 0x2032, 0x2033 }, { 0x2035, 0x2035 }, { 0x2039, 0x203c }, { 0x2042, 0x2042 }, { 0x2047, 0x2049 }, { 0x2051, 0x2051 }, { 0x2190, 0x2193 }, { 0x25a0, 0x25ab }, { 0x25b1, 0x25b3 }, { 0x25b6, 0x25b7 }, { 0x25bc, 0x25bd }, { 0x25c0, 0x25c1 }, { 0x25c6, 0x25c7 }, { 0x25c9, 0x25cc }, { 0x25ce, 0x25d3 }, { 0x25e2, 0x25e6 }, { 0x25ef, 0x25ef }, { 0x3000, 0x303f }, { 0x3041, 0x3096 }, { 0x3099, 0x309f }, { 0x30a0, 0x30ff }, { 0xff01, 0xff5e }, { 0xffe5, 0xffe5 } })
        append (points, span (range.first, range.second));
    append (points, jisLevel1Kanji());
    return points;
}

// Both subsets must map every listed code point and exactly 3579 in total, so a subset with extra
// code points fails as surely as one with gaps.
TEST (ParvolundThemeResources, TheJapaneseSubsetsCoverTheWholeListedSet)
{
    const auto kanji = jisLevel1Kanji();
    ASSERT_EQ (kanji.size(), 2965u);
    EXPECT_EQ (kanji.front(), 0x4e9cu); // the first of row 16
    EXPECT_EQ (kanji.back(), 0x8155u); // the last of row 47

    const auto wanted = japaneseCoverage();
    EXPECT_EQ (std::set<uint32_t> (wanted.begin(), wanted.end()).size(), 3579u);

    const struct
    {
        const char* name;
        const char* data;
        int size;
    } fonts[] = {
        { "NotoSansJP-Subset.ttf", BinaryData::NotoSansJPSubset_ttf, BinaryData::NotoSansJPSubset_ttfSize },
        { "NotoSansJP-Bold-Subset.ttf", BinaryData::NotoSansJPBoldSubset_ttf, BinaryData::NotoSansJPBoldSubset_ttfSize },
    };

    for (const auto& font : fonts)
    {
        SCOPED_TRACE (font.name);
        const CharacterMap map (font.data, font.size);
        int missing = 0;

        // Reports each missing code point with a running number, so one run lists every gap
        // instead of stopping at the first.
        for (auto c : wanted)
            if (! map.contains (c))
                ADD_FAILURE() << "lacks U+" << juce::String::toHexString (static_cast<int> (c)).toUpperCase() << " (" << ++missing << ")";

        EXPECT_EQ (map.count(), 3579u);
    }
}

TEST (ParvolundThemeResources, TheMonoFacesCoverTheirTexts)
{
    std::vector<uint32_t> bold;
    append (bold, span (0x20, 0x7e));
    append (bold, span (0xa0, 0xff));
    for (uint32_t c : { 0x2010u, 0x2013u, 0x2014u, 0x2016u, 0x2024u, 0x2026u, 0x2030u, 0x2039u, 0x203au, 0x2212u })
        bold.push_back (c);
    append (bold, span (0x2018, 0x2022));
    append (bold, span (0x2032, 0x2034));
    append (bold, span (0x203c, 0x203f));
    append (bold, span (0x2044, 0x2046));
    append (bold, span (0x2190, 0x2193));
    // 95 printable ASCII, 96 upper Latin-1, 10 single points and 11, 3, 4, 3 and 4 from the spans
    // give 226, with no repeats.
    ASSERT_EQ (bold.size(), 226u);

    // The published JetBrains Mono has none of these, in either weight.
    const std::set<uint32_t> absentFromSource { 0x2016, 0x201b, 0x201f, 0x203c, 0x203d };

    const CharacterMap boldMap (BinaryData::JetBrainsMonoBoldSubset_ttf, BinaryData::JetBrainsMonoBoldSubset_ttfSize);
    const CharacterMap regularMap (BinaryData::JetBrainsMonoRegular_ttf, BinaryData::JetBrainsMonoRegular_ttfSize);

    for (auto c : bold)
    {
        if (absentFromSource.count (c) > 0)
            continue;

        SCOPED_TRACE ("U+" + juce::String::toHexString (static_cast<int> (c)).toUpperCase());
        EXPECT_TRUE (boldMap.contains (c));
        EXPECT_TRUE (regularMap.contains (c));
    }

    // 221 is the 226 listed minus the 5 skipped, so the bold subset holds exactly the listed set;
    // the regular file is a full face, hence only a lower bound on its count.
    EXPECT_EQ (boldMap.count(), 221u);
    EXPECT_GT (regularMap.count(), 1000u);
}
} // namespace
