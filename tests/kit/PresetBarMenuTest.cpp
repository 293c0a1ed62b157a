/*
 * Tests PresetBar's popup menu against a scriptable TestPresetSource. It checks the menu rows, the
 * id ranges (factory 1 to 1000, user 1001 to 1999, export 2001, import 2002) and how
 * handleMenuResult dispatches them. The static deliver callbacks take a SafePointer and do nothing
 * once the bar is gone. Other tests cover the proposed export file and the MenuLook colours and
 * drawing. rowsOf flattens a PopupMenu into MenuRow values, so whole menus compare with EXPECT_EQ,
 * and PrintTo makes failures readable.
 */
#include "kit/PresetBar.h"

#include "kit/FontShim.h"
#include "tests/kit/PresetBarTestSupport.h"
#include "tests/support/MessagePump.h"
#include "tests/support/RepaintRecorder.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

using namespace presetbartest;

namespace
{
/** One row of a menu as the user sees it. */
struct MenuRow
{
    // PrintTo indexes its name table by these values, so a new kind needs a matching entry there.
    enum Kind
    {
        header,
        separator,
        item
    };

    Kind kind;
    juce::String text;
    int id = 0;
    bool ticked = false;

    // Compares all four fields, so a wrong tick or id fails a whole-menu comparison even when the
    // text matches.
    bool operator== (const MenuRow& other) const
    {
        return kind == other.kind && text == other.text && id == other.id && ticked == other.ticked;
    }
};

// googletest finds this overload by argument-dependent lookup and uses it in failure messages
// instead of raw bytes.
void PrintTo (const MenuRow& row, std::ostream* out)
{
    const char* kinds[] = { "header", "separator", "item" };
    *out << kinds[row.kind] << " \"" << row.text << "\" id " << row.id << (row.ticked ? " ticked" : "");
}

// Besides flattening the menu, this checks that no item has a submenu and that every ordinary item
// is enabled, so each test also asserts a flat, fully enabled menu. Separators get empty text and
// id 0 so they compare equal to separator().
std::vector<MenuRow> rowsOf (const juce::PopupMenu& menu)
{
    std::vector<MenuRow> rows;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        EXPECT_EQ (item.subMenu, nullptr);

        if (item.isSeparator)
            rows.push_back ({ MenuRow::separator, {}, 0, false });
        else if (item.isSectionHeader)
            rows.push_back ({ MenuRow::header, item.text, item.itemID, item.isTicked });
        else
        {
            EXPECT_TRUE (item.isEnabled) << item.text;
            rows.push_back ({ MenuRow::item, item.text, item.itemID, item.isTicked });
        }
    }

    return rows;
}

// Id 0 and no tick match what rowsOf stores for headers and separators.
MenuRow header (const char* text) { return { MenuRow::header, text, 0, false }; }
MenuRow separator() { return { MenuRow::separator, {}, 0, false }; }
MenuRow item (const juce::String& text, int id, bool ticked = false) { return { MenuRow::item, text, id, ticked }; }

class PresetBarMenuTest : public ::testing::Test
{
protected:
    // Replaces any previous bar, so tests can change the source and call this again to get a menu
    // built from the new state.
    parvolund::PresetBar& makeBar()
    {
        bar = std::make_unique<parvolund::PresetBar> (source);
        bar->setSize (288, 24);
        return *bar;
    }

    juce::File temporaryFolder() const { return juce::File::getSpecialLocation (juce::File::tempDirectory); }

    // Declared before bar, so the bar is destroyed first.
    TestPresetSource source;
    std::unique_ptr<parvolund::PresetBar> bar;
};

TEST_F (PresetBarMenuTest, ProductsSourceListsOnlyItsFactoryPresets)
{
    // current is a zero-based preset index while factory ids start at 1, so index 4 ticks id 5,
    // F05.
    source.current = 4;
    const auto rows = rowsOf (makeBar().buildPresetMenu());

    const std::vector<MenuRow> expected {
        header ("FACTORY"),
        item ("F01  DEFAULT", 1),
        item ("F02  NATURAL", 2),
        item ("F03  BALLAD", 3),
        item ("F04  UPTEMPO", 4),
        item ("F05  KARAOKE", 5, true),
        item ("F06  KARAOKE BOX", 6),
        item ("F07  LIVE HOUSE", 7),
        item ("F08  ROCK", 8),
        item ("F09  ACOUSTIC", 9),
        item ("F10  ANISONG", 10),
        item ("F11  CITY POP", 11),
        item ("F12  CHAT & SING", 12),
        item ("F13  CONCERT", 13),
        item ("F14  STREAM SONG", 14),
    };

    EXPECT_EQ (rows, expected);
}

TEST_F (PresetBarMenuTest, UserPresetsAndFileItemsFollowTheFactorySection)
{
    source.enableUserPresetsAndFiles ({ "ROOM 1", "ROOM 2", "BOOTH" });
    // With 14 factory presets, index 15 is the second user preset, so U02 with id 1002 is ticked.
    // The header and 14 factory rows make 15, followed by the 8 tail rows.
    source.current = 15;
    const auto rows = rowsOf (makeBar().buildPresetMenu());

    ASSERT_EQ (rows.size(), 15u + 8u);
    EXPECT_EQ (rows[14], item ("F14  STREAM SONG", 14));

    const std::vector<MenuRow> tail (rows.begin() + 15, rows.end());
    const std::vector<MenuRow> expected {
        separator(),
        header ("USER"),
        item ("U01  ROOM 1", 1001),
        item ("U02  ROOM 2", 1002, true),
        item ("U03  BOOTH", 1003),
        separator(),
        item ("Export current...", 2001),
        item ("Import...", 2002),
    };
    EXPECT_EQ (tail, expected);

    // Exactly one row is ticked in the whole menu.
    for (const auto& row : rows)
        EXPECT_EQ (row.ticked, row.id == 1002) << row.text;
}

TEST_F (PresetBarMenuTest, SectionsFollowTheSourcesCounts)
{
    {
        SCOPED_TRACE ("no factory presets");
        source.factoryNames.clear();
        source.current = -1;
        // The factory header stays even with no factory presets.
        EXPECT_EQ (rowsOf (makeBar().buildPresetMenu()), std::vector<MenuRow> { header ("FACTORY") });
    }
    {
        SCOPED_TRACE ("fewer presets than factory presets");
        source.factoryNames = { "A", "B", "C" };
        source.numPresetsAnswer = 2;
        source.current = 1;
        // A total below the factory count does not hide factory names; all three are listed.
        EXPECT_EQ (rowsOf (makeBar().buildPresetMenu()), (std::vector<MenuRow> { header ("FACTORY"), item ("F01  A", 1), item ("F02  B", 2, true), item ("F03  C", 3) }));
    }
    {
        SCOPED_TRACE ("files without user presets");
        source.numPresetsAnswer.reset();
        source.fileExchange = true;
        source.current = -1;
        // File items come after their own separator even with no USER section.
        EXPECT_EQ (rowsOf (makeBar().buildPresetMenu()), (std::vector<MenuRow> { header ("FACTORY"), item ("F01  A", 1), item ("F02  B", 2), item ("F03  C", 3), separator(), item ("Export current...", 2001), item ("Import...", 2002) }));
    }
}

// Index tags widen past two digits rather than being cut: F09, F10 and then F100. Index 99 ticks
// id 100 and gives the tag F100.
TEST_F (PresetBarMenuTest, HundredthFactoryPresetKeepsAllThreeDigits)
{
    source.factoryNames.assign (120, "X");
    source.current = 99;
    const auto rows = rowsOf (makeBar().buildPresetMenu());

    ASSERT_EQ (rows.size(), 121u);
    EXPECT_EQ (rows[9], item ("F09  X", 9));
    EXPECT_EQ (rows[10], item ("F10  X", 10));
    EXPECT_EQ (rows[100], item ("F100  X", 100, true));
    EXPECT_EQ (bar->getIndexTag(), "F100");
}

TEST_F (PresetBarMenuTest, IdRangesNeverOverlapHoweverManyPresetsThereAre)
{
    // 1001 factory presets: the last one has no id of its own, so it is not listed rather than
    // being listed with the first user preset's id.
    source.factoryNames.assign (1001, "F");
    source.userNames = { "MINE" };
    auto rows = rowsOf (makeBar().buildPresetMenu());

    // One header, 1000 factory items, then a separator, the USER header and U01.
    ASSERT_EQ (rows.size(), 1u + 1000u + 3u);
    EXPECT_EQ (rows[1000].id, 1000);
    EXPECT_EQ (rows[1001], separator());
    EXPECT_EQ (rows[1003], item ("U01  MINE", 1001));

    // Id 1001 maps to index 1001, the first preset after all 1001 factory ones, including the one
    // left out of the menu.
    bar->handleMenuResult (1001);
    EXPECT_EQ (source.loads, std::vector<int> { 1001 });

    // A source claiming more presets than ids exist: the user section stops at id 1999.
    source.factoryNames = { "F" };
    source.userNames.clear();
    source.numPresetsAnswer = std::numeric_limits<int>::max();
    rows = rowsOf (makeBar().buildPresetMenu());

    // The factory header and F01, a separator and the USER header, then user ids 1001 to 1999. The
    // source has no user names, so the last item reads "U999" followed by the two spaces and an
    // empty name.
    ASSERT_EQ (rows.size(), 2u + 2u + 999u);
    EXPECT_EQ (rows.back().id, 1999);
    EXPECT_EQ (rows.back().text, "U999  ");
}

// The menu anchors to the display child, with at least 120 width and 22-high items.
TEST_F (PresetBarMenuTest, MenuOpensAgainstTheDisplayWithTheBarsLook)
{
    auto& presetBar = makeBar();
    const auto options = presetBar.getPresetMenuOptions();

    EXPECT_EQ (options.getTargetComponent(), &child (presetBar, lcdChild));
    EXPECT_EQ (options.getMinimumWidth(), 120);
    EXPECT_EQ (options.getStandardItemHeight(), 22);
}

// Ids of 0 or below, 2000, and 2003 and above are ignored. Factory id n loads index n-1 with no
// upper check against the factory count, so 1000 loads 999. A user id u loads the factory count
// plus u-1001, so 1999 gives 14+998 = 1012. Ids 2001 and 2002 reach the source's dialog queries,
// and stopBeforeDialogs makes the source throw before any real chooser opens.
TEST_F (PresetBarMenuTest, ResultsDispatchByIdRange)
{
    source.enableUserPresetsAndFiles ({ "ROOM 1", "ROOM 2", "BOOTH" });
    source.stopBeforeDialogs = true;
    auto& presetBar = makeBar();

    const struct
    {
        int id;
        std::vector<int> loads;
        std::vector<juce::String> dialogQueries;
    } rows[] = {
        { std::numeric_limits<int>::min(), {}, {} },
        { -1, {}, {} },
        { 0, {}, {} },
        { 1, { 0 }, {} },
        { 14, { 13 }, {} },
        { 1000, { 999 }, {} },
        { 1001, { 14 }, {} },
        { 1002, { 15 }, {} },
        { 1999, { 1012 }, {} },
        { 2000, {}, {} },
        // Export names its file after the current preset; import starts in the folder.
        { 2001, {}, { "name", "wildcard" } },
        { 2002, {}, { "wildcard" } },
        { 2003, {}, {} },
        { std::numeric_limits<int>::max(), {}, {} },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.id);
        source.loads.clear();
        source.dialogQueries.clear();

        // Only the file ids are expected to reach a dialog and throw; every other id must return
        // normally.
        if (row.dialogQueries.empty())
            presetBar.handleMenuResult (row.id);
        else
            EXPECT_THROW (presetBar.handleMenuResult (row.id), DialogWouldOpen);

        EXPECT_EQ (source.loads, row.loads);
        EXPECT_EQ (source.dialogQueries, row.dialogQueries);
        EXPECT_TRUE (source.exports.empty());
        EXPECT_TRUE (source.imports.empty());
    }
}

TEST_F (PresetBarMenuTest, UserIdsAskTheFactoryCountAtTheMomentOfChoice)
{
    source.enableUserPresetsAndFiles ({ "ROOM 1", "ROOM 2" });
    auto& presetBar = makeBar();
    // Changed after the bar is built: id 1002 then loads 20+1 = 21, which shows the factory count
    // is read when the choice arrives.
    source.numFactoryPresetsAnswer = 20;

    presetBar.handleMenuResult (1002);
    EXPECT_EQ (source.loads, std::vector<int> { 21 });
}

TEST_F (PresetBarMenuTest, MenuResultForADestroyedBarDoesNothing)
{
    const juce::Component::SafePointer<parvolund::PresetBar> safeBar (&makeBar());

    // Id 3 is the third factory preset, index 2.
    parvolund::PresetBar::deliverMenuResult (safeBar, 3);
    EXPECT_EQ (source.loads, std::vector<int> { 2 });

    bar.reset();
    parvolund::PresetBar::deliverMenuResult (safeBar, 5);
    EXPECT_EQ (source.loads, std::vector<int> { 2 });
}

TEST_F (PresetBarMenuTest, ExportGoesToTheChosenFileUnlessCancelled)
{
    source.fileExchange = true;
    const juce::Component::SafePointer<parvolund::PresetBar> safeBar (&makeBar());
    const auto target = temporaryFolder().getChildFile ("not-yet-written.testpreset");
    ASSERT_FALSE (target.exists());

    // An empty File stands for a cancelled chooser and exports nothing.
    parvolund::PresetBar::deliverExportChoice (safeBar, juce::File());
    EXPECT_TRUE (source.exports.empty());

    parvolund::PresetBar::deliverExportChoice (safeBar, target);
    EXPECT_EQ (source.exports, std::vector<juce::File> { target });

    bar.reset();
    parvolund::PresetBar::deliverExportChoice (safeBar, target);
    EXPECT_EQ (source.exports.size(), 1u);
}

TEST_F (PresetBarMenuTest, ImportReadsOnlyExistingFilesAndRefreshesOnSuccess)
{
    source.enableUserPresetsAndFiles ({ "ROOM 1" });
    const juce::Component::SafePointer<parvolund::PresetBar> safeBar (&makeBar());
    auto& remove = buttonOf (*bar, deleteChild);
    RepaintRecorder repaints (child (*bar, lcdChild));

    // The temporary file exists and has content, so it passes the existence check that the earlier
    // calls fail.
    const juce::TemporaryFile temporary (".testpreset");
    const auto file = temporary.getFile();
    ASSERT_TRUE (file.replaceWithText ("preset"));

    {
        SCOPED_TRACE ("cancelled, a folder, a missing file");
        // A cancelled choice, a folder and a missing path never reach the source and cause no
        // repaint.
        parvolund::PresetBar::deliverImportChoice (safeBar, juce::File());
        parvolund::PresetBar::deliverImportChoice (safeBar, temporaryFolder());
        parvolund::PresetBar::deliverImportChoice (safeBar, temporaryFolder().getChildFile ("missing.testpreset"));
        EXPECT_TRUE (source.imports.empty());
        EXPECT_EQ (repaints.count(), 0);
    }
    {
        SCOPED_TRACE ("refused: no refresh");
        source.importAnswer = false;
        source.current = 14;
        // A refused import changes nothing visible: the delete button stays disabled and the
        // display is not repainted.
        parvolund::PresetBar::deliverImportChoice (safeBar, file);
        EXPECT_EQ (source.imports, std::vector<juce::File> { file });
        EXPECT_FALSE (remove.isEnabled());
        EXPECT_EQ (repaints.count(), 0);
    }
    {
        SCOPED_TRACE ("accepted: refreshed");
        source.importAnswer = true;
        // A successful import refreshes the bar from the source; with index 14 selected, the
        // delete button becomes enabled, and the display repaints exactly once.
        parvolund::PresetBar::deliverImportChoice (safeBar, file);
        EXPECT_EQ (source.imports.size(), 2u);
        EXPECT_TRUE (remove.isEnabled());
        EXPECT_EQ (repaints.count(), 1);
    }
    {
        SCOPED_TRACE ("the bar has gone");
        bar.reset();
        parvolund::PresetBar::deliverImportChoice (safeBar, file);
        EXPECT_EQ (source.imports.size(), 2u);
    }
}

// Characters that are illegal in file names are dropped, not replaced; an empty or fully illegal
// name becomes "preset", and an existing extension is kept as it is. The chooser flag values are
// pinned as numbers.
TEST_F (PresetBarMenuTest, ExportProposesALegalNameInTheDocumentsFolder)
{
    auto& presetBar = makeBar();
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);

    const struct
    {
        juce::String name;
        juce::String proposed;
    } rows[] = {
        { "CHAT & SING", "CHAT & SING" },
        { "A/B: C?", "AB C" },
        { "", "preset" },
        { "\\/:*?", "preset" },
        { "ROOM.testpreset", "ROOM.testpreset" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE ("\"" + row.name + "\"");
        source.currentNameAnswer = row.name;
        EXPECT_EQ (presetBar.getExportStartFile(), documents.getChildFile (row.proposed));
    }

    EXPECT_EQ (parvolund::PresetBar::exportChooserFlags, 134);
    EXPECT_EQ (parvolund::PresetBar::importChooserFlags, 5);
}

//==============================================================================
TEST (PresetBarMenuLook, SetsTheMenusColoursAndDefaultFonts)
{
    // MenuLook sets five popup colours, and its menu font is the shim's default typeface at height
    // 13, plain.
    parvolund::PresetBar::MenuLook look;

    const struct
    {
        int colourId;
        juce::uint32 argb;
    } colours[] = {
        { juce::PopupMenu::backgroundColourId, 0xff09090a },
        { juce::PopupMenu::textColourId, 0xffeef4fb },
        { juce::PopupMenu::headerTextColourId, 0xff378add },
        { juce::PopupMenu::highlightedBackgroundColourId, 0x38378add },
        { juce::PopupMenu::highlightedTextColourId, 0xffeef4fb },
    };

    for (const auto& row : colours)
        EXPECT_EQ (look.findColour (row.colourId).getARGB(), row.argb) << std::hex << row.colourId;

    const auto font = look.getPopupMenuFont();
    EXPECT_EQ (font, fontshim::withDefaultTypeface (13.0f));
    EXPECT_EQ (font.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    EXPECT_EQ (font.getStyleFlags(), juce::Font::plain);
}

// Pixels at the middle of all four edges must show the translucent blue over the dark fill, while
// (1,1) and the centre keep the plain fill, so the outline is one pixel wide.
TEST (PresetBarMenuLook, BackgroundIsOutlinedInBlue)
{
    parvolund::PresetBar::MenuLook look;
    juce::Image image (juce::Image::ARGB, 140, 60, true, juce::SoftwareImageType());

    {
        juce::Graphics g (image);
        look.drawPopupMenuBackground (g, 140, 60);
    }

    // The expected edge is computed by compositing, so it tracks the blend of the two colours
    // rather than a hand-copied value.
    const auto edge = juce::Colour (0xff09090a).overlaidWith (juce::Colour (0xa6378add));

    for (const auto point : { juce::Point<int> (70, 0), juce::Point<int> (0, 30), juce::Point<int> (139, 30), juce::Point<int> (70, 59) })
        EXPECT_TRUE (isCloseTo (image.getPixelAt (point.x, point.y), edge)) << point.toString() << " " << describe (image.getPixelAt (point.x, point.y));

    EXPECT_EQ (image.getPixelAt (70, 30).getARGB(), 0xff09090au);
    EXPECT_EQ (image.getPixelAt (1, 1).getARGB(), 0xff09090au);
}

TEST (PresetBarMenuLook, SectionHeadersAreBlueBandsWithIndentedText)
{
    parvolund::PresetBar::MenuLook look;
    RecordingCanvas canvas (160, 40);
    const auto& image = canvas.image;
    // The band must fill exactly the 120 by 20 rectangle at (10,10), whose last pixel is (129,29);
    // the pixels just past its right and bottom edges stay empty.
    look.drawPopupMenuSectionHeader (canvas.g, { 10, 10, 120, 20 }, "FACTORY");

    // The band covers exactly the header's area.
    EXPECT_TRUE (isCloseTo (image.getPixelAt (10, 10), juce::Colour (0x1f378add))) << describe (image.getPixelAt (10, 10));
    EXPECT_TRUE (isCloseTo (image.getPixelAt (129, 29), juce::Colour (0x1f378add))) << describe (image.getPixelAt (129, 29));
    EXPECT_EQ (image.getPixelAt (9, 10).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (130, 29).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (10, 30).getAlpha(), 0);

    auto glyphs = drawnGlyphs (canvas.context);
    ASSERT_EQ (glyphs.size(), 7u);
    // Seven glyphs for the seven letters, starting 8 units in from the band's left edge, at height
    // 11 and in opaque blue.
    EXPECT_FLOAT_EQ (glyphs.front().x, 18.0f);
    EXPECT_FLOAT_EQ (glyphs.front().fontHeight, 11.0f);
    EXPECT_EQ (glyphs.front().colour.getARGB(), 0xff378addu);

    // A header too long for its area ends in an ellipsis within it.
    canvas.context.glyphs.clear();
    look.drawPopupMenuSectionHeader (canvas.g, { 0, 0, 60, 20 }, "A VERY LONG SECTION NAME");
    glyphs = drawnGlyphs (canvas.context);

    ASSERT_FALSE (glyphs.empty());
    // Fewer glyphs than characters, all starting left of 52 within a 60-wide area, shows the text
    // is shortened to fit rather than clipped.
    EXPECT_LT (glyphs.size(), juce::String ("A VERY LONG SECTION NAME").length());

    for (const auto& glyph : glyphs)
        EXPECT_LT (glyph.x, 52.0f);
}
} // namespace
