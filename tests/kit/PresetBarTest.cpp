/*
 * Checks the preset bar's construction, layout, state tracking, notification threading and drawing
 * against a test source. PresetBarTest builds bars with makeBar over the fixture's source, changes
 * the source, then reads the bar's children and accessors or the source's records of loads and
 * queries. Notifications fire both on the message thread, where they refresh at once, and from
 * other threads, where they only post a refresh that the later dispatch runs. PresetBarDrawingTest
 * loads the compiled-in typefaces around each test, then renders single children and checks glyph
 * heights, glyph positions and sampled pixel colours.
 */
#include "kit/PresetBar.h"

#include "kit/FontShim.h"
#include "kit/ParvolundTheme.h"
#include "tests/kit/LoadedTypefaces.h"
#include "tests/kit/PresetBarTestSupport.h"
#include "tests/support/MessagePump.h"
#include "tests/support/RepaintRecorder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

using namespace presetbartest;

namespace
{
class PresetBarTest : public ::testing::Test
{
protected:
    std::unique_ptr<parvolund::PresetBar> makeBar (int width = 288, int height = 24)
    {
        // Defaults to 288 x 24, the size at which the normal row fills the bar exactly.
        auto bar = std::make_unique<parvolund::PresetBar> (source);
        bar->setSize (width, height);
        return bar;
    }

    // One source serves every bar a test makes, so tests that loop over rows reset whatever fields
    // each row depends on.
    TestPresetSource source;
};

TEST_F (PresetBarTest, ConstructionBuildsTheNormalRowAndStartsPolling)
{
    source.userPresets = true;
    const auto bar = makeBar();

    // Every child, hidden ones included, exists from construction on; the modes only switch
    // visibility.
    ASSERT_EQ (bar->getNumChildComponents(), (int) numChildren);
    EXPECT_NE (dynamic_cast<parvolund::PresetBar::LcdDisplay*> (&child (*bar, lcdChild)), nullptr);
    EXPECT_NE (dynamic_cast<parvolund::PresetBar::ChevronButton*> (&child (*bar, prevChild)), nullptr);
    EXPECT_NE (dynamic_cast<parvolund::PresetBar::ChevronButton*> (&child (*bar, nextChild)), nullptr);

    for (const auto index : { saveChild, deleteChild, yesChild, noChild })
        EXPECT_NE (dynamic_cast<parvolund::PresetBar::StampButton*> (&child (*bar, index)), nullptr) << index;

    for (const auto index : { lcdChild, prevChild, nextChild, saveChild, deleteChild })
        EXPECT_TRUE (child (*bar, index).isVisible()) << index;

    for (const auto index : { yesChild, noChild, editorChild, labelChild })
        EXPECT_FALSE (child (*bar, index).isVisible()) << index;

    for (int i = 0; i < bar->getNumChildComponents(); ++i)
        EXPECT_TRUE (bar->getChildComponent (i)->getName().isEmpty()) << i;

    // The bar lets clicks on its own empty area through to whatever lies behind it, and only its
    // children take clicks.
    EXPECT_FALSE (bar->isOpaque());
    bool clicksOnBar = true, clicksOnChildren = false;
    bar->getInterceptsMouseClicks (clicksOnBar, clicksOnChildren);
    EXPECT_FALSE (clicksOnBar);
    EXPECT_TRUE (clicksOnChildren);

    // Polling runs every 125 ms from construction on, and the bar installs its change callback on
    // the source at the same time.
    EXPECT_TRUE (bar->isTimerRunning());
    EXPECT_EQ (bar->getTimerInterval(), 125);
    EXPECT_TRUE (static_cast<bool> (source.onChange));
}

TEST_F (PresetBarTest, NameEditorAndQuestionLabelTakeTheBarsColoursAndFonts)
{
    const auto bar = makeBar();
    auto& editor = nameEditorOf (*bar);
    auto& label = confirmLabelOf (*bar);

    const struct
    {
        int colourId;
        juce::uint32 argb;
    } editorColours[] = {
        { juce::TextEditor::backgroundColourId, 0xff080809 },
        { juce::TextEditor::textColourId, 0xffeef4fb },
        { juce::TextEditor::outlineColourId, 0xa6378add },
        { juce::TextEditor::focusedOutlineColourId, 0xff378add },
        { juce::TextEditor::highlightColourId, 0x4c378add },
    };

    for (const auto& row : editorColours)
        EXPECT_EQ (editor.findColour (row.colourId).getARGB(), row.argb) << std::hex << row.colourId;

    // The indents, the single line and the absence of a password character keep typed names inside
    // the display-sized editor.
    EXPECT_EQ (editor.getLeftIndent(), 8);
    EXPECT_EQ (editor.getTopIndent(), 4);
    EXPECT_FALSE (editor.isMultiLine());
    EXPECT_EQ (editor.getPasswordCharacter(), (juce::juce_wchar) 0);
    EXPECT_EQ (editor.getFont(), ParvolundTheme::sansBoldFont (12.5f));

    EXPECT_EQ (label.findColour (juce::Label::textColourId).getARGB(), 0xffe04848u);
    EXPECT_EQ (label.getJustificationType(), juce::Justification (juce::Justification::centredLeft));
    EXPECT_EQ (label.getFont(), ParvolundTheme::sansBoldFont (12.5f));
    EXPECT_TRUE (label.getText().isEmpty());
}

TEST_F (PresetBarTest, LayoutPlacesTheRowRightAlignedWithAFixedMinimumDisplay)
{
    // The row is 168 fixed pixels (two 22-pixel chevrons, two 50-pixel keys and four 6-pixel gaps)
    // plus the display, which gets the larger of 120 and half of width minus 168. x0 is width
    // minus the row's width. At 500: (500 - 168) / 2 = 166, the row is 334 wide and x0 is 166. At
    // 400: 232 / 2 = 116 is under 120, so the row is 288 wide and x0 is 112.
    const struct
    {
        int width, height;
        // In child order: display, "<", ">", SAVE, DEL, YES, NO, name editor, question label.
        juce::Rectangle<int> bounds[numChildren];
    } rows[] = {
        // The editor panel's bar: NO starts at 244 and its right 6 pixels lie outside the bar.
        { 288, 24, { { 28, 0, 120, 24 }, { 0, 0, 22, 24 }, { 154, 0, 22, 24 }, { 182, 0, 50, 24 }, { 238, 0, 50, 24 }, { 188, 0, 50, 24 }, { 244, 0, 50, 24 }, { 28, 1, 120, 22 }, { 0, 0, 182, 24 } } },
        // Tall: a 28-pixel row centred at top 6; x0 is 112.
        { 400, 40, { { 140, 6, 120, 28 }, { 112, 6, 22, 28 }, { 266, 6, 22, 28 }, { 294, 6, 50, 28 }, { 350, 6, 50, 28 }, { 300, 6, 50, 28 }, { 356, 6, 50, 28 }, { 140, 7, 120, 26 }, { 112, 6, 182, 28 } } },
        // Wide: the display takes half of what is left, 166, and x0 is 166.
        { 500, 24, { { 194, 0, 166, 24 }, { 166, 0, 22, 24 }, { 366, 0, 22, 24 }, { 394, 0, 50, 24 }, { 450, 0, 50, 24 }, { 400, 0, 50, 24 }, { 456, 0, 50, 24 }, { 194, 1, 166, 22 }, { 166, 0, 228, 24 } } },
        // Narrow: the display keeps 120 and the row's left part lies left of the bar (x0 -88).
        { 200, 24, { { -60, 0, 120, 24 }, { -88, 0, 22, 24 }, { 66, 0, 22, 24 }, { 94, 0, 50, 24 }, { 150, 0, 50, 24 }, { 100, 0, 50, 24 }, { 156, 0, 50, 24 }, { -60, 1, 120, 22 }, { -88, 0, 182, 24 } } },
        // 36 high is still a full-height row; 37 is the first centred one.
        { 288, 36, { { 28, 0, 120, 36 }, { 0, 0, 22, 36 }, { 154, 0, 22, 36 }, { 182, 0, 50, 36 }, { 238, 0, 50, 36 }, { 188, 0, 50, 36 }, { 244, 0, 50, 36 }, { 28, 1, 120, 34 }, { 0, 0, 182, 36 } } },
        { 288, 37, { { 28, 4, 120, 28 }, { 0, 4, 22, 28 }, { 154, 4, 22, 28 }, { 182, 4, 50, 28 }, { 238, 4, 50, 28 }, { 188, 4, 50, 28 }, { 244, 4, 50, 28 }, { 28, 5, 120, 26 }, { 0, 4, 182, 28 } } },
    };

    // Heights up to 36 give the row the full height; above that the row is 28 high and centred, so
    // 37 gives (37 - 28) / 2 = 4.5, which becomes 4, and 40 gives 6. The editor is always the
    // display's box shrunk by 1 pixel at the top and the bottom.
    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.width) + " x " + juce::String (row.height));
        const auto bar = makeBar (row.width, row.height);

        for (int i = 0; i < numChildren; ++i)
            EXPECT_EQ (child (*bar, (ChildIndex) i).getBounds(), row.bounds[i]) << "child " << i;
    }

    const auto bar = makeBar (288, 24);
    // 244 + 50 - 288 = 6: the overhang that the first row of the table implies, checked on its
    // own.
    EXPECT_EQ (child (*bar, noChild).getRight() - bar->getWidth(), 6);
}

TEST_F (PresetBarTest, TagsNamesAndDeleteFollowTheCurrentPreset)
{
    // A tag is F plus the 1-based factory index, or U plus the 1-based index counted past the
    // factory presets, padded to two digits and widening past 99; current 113 with 14 factory
    // presets gives 113 - 14 + 1, so U100. No current preset shows ---. DEL is enabled only with
    // user presets and a current index that is not a factory one, so -1 with user presets still
    // enables it. SAVE follows userPresets alone.
    const struct
    {
        int factoryCount, userCount, current;
        bool userPresets;
        const char* tag;
        bool deleteEnabled;
    } rows[] = {
        { 14, 0, -1, true, "---", true },
        { 14, 0, -1, false, "---", false },
        { 14, 0, 0, true, "F01", false },
        { 14, 0, 13, true, "F14", false },
        { 14, 1, 14, true, "U01", true },
        { 14, 1, 14, false, "U01", false },
        { 100, 0, 99, true, "F100", false },
        { 14, 100, 113, true, "U100", true },
        { 0, 1, 0, true, "U01", true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.tag) + " of " + juce::String (row.factoryCount) + (row.userPresets ? " with" : " without") + " user presets");
        source.factoryNames.assign ((size_t) row.factoryCount, "FACTORY");
        source.userNames.assign ((size_t) row.userCount, "MINE");
        source.current = row.current;
        source.userPresets = row.userPresets;
        // Rebuilt for each row, because SAVE reads the source only when the bar is made.
        const auto bar = makeBar();

        EXPECT_EQ (bar->getIndexTag(), row.tag);
        EXPECT_EQ (bar->isCurrentFactoryPreset(), row.current >= 0 && row.current < row.factoryCount);
        EXPECT_EQ (buttonOf (*bar, deleteChild).isEnabled(), row.deleteEnabled);
        EXPECT_EQ (buttonOf (*bar, saveChild).isEnabled(), row.userPresets);
    }
}

TEST_F (PresetBarTest, DisplayNameStandsInForAnEmptyName)
{
    const auto bar = makeBar();
    EXPECT_EQ (bar->getDisplayName(), "DEFAULT");

    source.current = -1;
    EXPECT_EQ (bar->getDisplayName(), "(no preset)");

    source.currentNameAnswer = " ";
    EXPECT_EQ (bar->getDisplayName(), " ");
}

// SAVE's enabled state is settled at construction and not revisited, while DEL is worked out again
// on every change notification or refresh.
TEST_F (PresetBarTest, ChangeNotificationsSetDeleteButSaveKeepsItsFirstAnswer)
{
    source.enableUserPresetsAndFiles ({ "ROOM 1", "ROOM 2" });
    const auto bar = makeBar();
    auto& save = buttonOf (*bar, saveChild);
    auto& remove = buttonOf (*bar, deleteChild);
    ASSERT_TRUE (save.isEnabled());
    ASSERT_FALSE (remove.isEnabled());

    // No explicit refresh follows, so loading through the source must itself reach the bar's
    // change callback.
    source.loadPreset (15);
    EXPECT_TRUE (remove.isEnabled());

    source.current = 2;
    source.onChange();
    EXPECT_FALSE (remove.isEnabled());

    source.userPresets = false;
    // 14 would be the first user preset, yet with user presets off DEL stays disabled; SAVE keeps
    // the answer it had at construction.
    source.current = 14;
    bar->refresh();
    EXPECT_FALSE (remove.isEnabled());
    EXPECT_TRUE (save.isEnabled());
}

TEST_F (PresetBarTest, StepPresetGoesBackOnlyForNegativeDirections)
{
    // Only the sign of direction counts, and zero goes forward: from 5, -7 loads 4 and 3 loads 6,
    // with no stepping by more than one.
    const struct
    {
        int direction, expectedLoad;
    } rows[] = {
        { -1, 4 },
        { -7, 4 },
        { 0, 6 },
        { 1, 6 },
        { 3, 6 },
    };

    const auto bar = makeBar();

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.direction);
        source.current = 5;
        source.loads.clear();
        bar->stepPreset (row.direction);
        EXPECT_EQ (source.loads, std::vector<int> { row.expectedLoad });
    }
}

TEST_F (PresetBarTest, ChevronClicksStepThroughThePresets)
{
    source.current = 0;
    const auto bar = makeBar();

    // Going back from index 0 wraps round and loads 13.
    buttonOf (*bar, prevChild).triggerClick();
    dispatchPendingMessages();
    EXPECT_EQ (source.loads, std::vector<int> { 13 });

    buttonOf (*bar, nextChild).triggerClick();
    dispatchPendingMessages();
    EXPECT_EQ (source.loads, (std::vector<int> { 13, 0 }));
}

TEST_F (PresetBarTest, EditedStateChangesRepaintTheDisplayOnlyOnTheNextTick)
{
    // The edited flag is sampled only in timerCallback, and the display is repainted only when the
    // sample differs from the previous tick's.
    const auto bar = makeBar();
    RepaintRecorder repaints (child (*bar, lcdChild));

    // A first tick with the flag unchanged paints nothing.
    bar->timerCallback();
    EXPECT_EQ (repaints.count(), 0);

    source.modified = true;
    // Setting the flag alone repaints nothing; the change waits for the next tick.
    EXPECT_EQ (repaints.count(), 0);
    bar->timerCallback();
    EXPECT_EQ (repaints.count(), 1);

    bar->timerCallback();
    EXPECT_EQ (repaints.count(), 1);

    // A flip and a flip back between two ticks: the display already shows the right state.
    source.modified = false;
    source.modified = true;
    bar->timerCallback();
    EXPECT_EQ (repaints.count(), 1);

    source.modified = false;
    bar->timerCallback();
    EXPECT_EQ (repaints.count(), 2);
}

TEST_F (PresetBarTest, NotificationOnTheMessageThreadRefreshesAtOnce)
{
    source.userPresets = true;
    source.userNames = { "ROOM" };
    const auto bar = makeBar();
    RepaintRecorder repaints (child (*bar, lcdChild));

    source.current = 14;
    // On the message thread the callback refreshes synchronously: DEL changes and the display
    // repaints once before onChange returns.
    source.onChange();

    EXPECT_TRUE (buttonOf (*bar, deleteChild).isEnabled());
    EXPECT_EQ (repaints.count(), 1);
}

TEST_F (PresetBarTest, NotificationFromAnotherThreadRefreshesOnTheMessageThread)
{
    source.userPresets = true;
    source.userNames = { "ROOM" };
    const auto bar = makeBar();
    RepaintRecorder repaints (child (*bar, lcdChild));
    // Reset after construction, so only queries made while handling the off-thread notification
    // are caught.
    source.queriedOffMessageThread = false;

    std::thread host ([this]
                      {
                          source.current = 14;
                          source.onChange(); });
    host.join();

    // Before the dispatch nothing has changed, which shows that the host thread neither refreshed
    // the bar nor repainted it.
    EXPECT_FALSE (buttonOf (*bar, deleteChild).isEnabled());
    EXPECT_EQ (repaints.count(), 0);

    // The posted refresh runs here, on the message thread, and only then reads the source and
    // repaints.
    dispatchPendingMessages();

    EXPECT_TRUE (buttonOf (*bar, deleteChild).isEnabled());
    EXPECT_EQ (repaints.count(), 1);
    EXPECT_FALSE (repaints.offMessageThread);
    EXPECT_FALSE (source.queriedOffMessageThread);
}

TEST_F (PresetBarTest, BarDestroyedBeforeAPostedRefreshIsLeftAlone)
{
    auto bar = makeBar();

    std::thread host ([this]
                      { source.onChange(); });
    host.join();

    // Destroying the bar removes its callback from the source; the refresh it posted earlier must
    // then run without reading the source.
    bar.reset();
    EXPECT_FALSE (static_cast<bool> (source.onChange));

    const auto queriesBefore = source.queries.load();
    dispatchPendingMessages();
    EXPECT_EQ (source.queries.load(), queriesBefore);
    EXPECT_FALSE (source.queriedOffMessageThread);
}

TEST_F (PresetBarTest, ManyNotificationsFromAnotherThreadAllArriveSafely)
{
    source.userPresets = true;
    source.userNames = { "ROOM" };
    const auto bar = makeBar();

    std::thread host ([this]
                      {
                          // Fifty posts queue up before the change that matters; a single dispatch
                          // afterwards must leave the bar showing the last state.
                          for (int i = 0; i < 50; ++i)
                              source.onChange();

                          source.current = 14;
                          source.onChange(); });
    host.join();
    dispatchPendingMessages();

    EXPECT_TRUE (buttonOf (*bar, deleteChild).isEnabled());
    EXPECT_FALSE (source.queriedOffMessageThread);
}

TEST_F (PresetBarTest, NotificationsRacingTheMessageThreadOnlyPost)
{
    source.userPresets = true;
    const auto bar = makeBar();
    // Set by the host thread when it finishes, so the message thread knows when to stop its loop.
    std::atomic<bool> hostDone { false };

    // The message thread keeps polling, refreshing and painting while the host thread fires.
    std::thread host ([this, &hostDone]
                      {
                          for (int i = 0; i < 200; ++i)
                              source.onChange();

                          hostDone = true; });

    auto& lcd = child (*bar, lcdChild);

    // The message thread keeps making the calls that a running editor makes, so any query made
    // from the host thread would overlap them.
    while (! hostDone)
    {
        bar->timerCallback();
        bar->refresh();
        render (lcd);
    }

    host.join();
    dispatchPendingMessages();

    EXPECT_FALSE (source.queriedOffMessageThread);
    // The source's preset never changes here, so DEL ends as it began, disabled for the default
    // current preset.
    EXPECT_FALSE (buttonOf (*bar, deleteChild).isEnabled());
}

//==============================================================================
// Drawing, with the compiled-in faces loaded so that glyph positions are those of the product.
class PresetBarDrawingTest : public PresetBarTest
{
protected:
    // Loaded for each test so that glyph positions come from the bundled faces; TearDown clears
    // them again.
    void SetUp() override { loader = std::make_unique<ParvolundTheme::TypefaceLoader>(); }

    void TearDown() override { clearTypefaces(); }

    std::unique_ptr<ParvolundTheme::TypefaceLoader> loader;
};

// The colour that a fully covering fill leaves on a pixel of the given colour.
juce::Colour over (juce::uint32 below, juce::uint32 fill)
{
    return juce::Colour (below).overlaidWith (juce::Colour (fill));
}

TEST_F (PresetBarDrawingTest, DisplayOutlineBrightensWhileTheMouseIsOver)
{
    const auto bar = makeBar();
    auto& lcd = child (*bar, lcdChild);
    // The top edge's middle: the body, then the outline's full pixel.
    const auto edge = [&lcd]
    { return render (lcd).image.getPixelAt (lcd.getWidth() / 2, 0); };

    // The two expected colours differ only in the outline's alpha, so hovering strengthens the
    // edge without changing its hue.
    const auto normal = edge();
    EXPECT_TRUE (isCloseTo (normal, over (0xff080809, 0xa6378add))) << describe (normal);

    lcd.mouseEnter (mouseEventOn (lcd));
    const auto hovered = edge();
    EXPECT_TRUE (isCloseTo (hovered, over (0xff080809, 0xf2378add))) << describe (hovered);

    lcd.mouseExit (mouseEventOn (lcd));
    // Leaving restores exactly the first rendering, not just a close colour.
    EXPECT_EQ (edge(), normal);

    // Inside, between the divider and the name: the body, and the inner shade on the second row.
    const auto image = render (lcd).image;
    EXPECT_TRUE (isCloseTo (image.getPixelAt (48, 12), juce::Colour (0xff080809))) << describe (image.getPixelAt (48, 12));
    EXPECT_TRUE (isCloseTo (image.getPixelAt (48, 1), over (0xff080809, 0x8c000000))) << describe (image.getPixelAt (48, 1));
}

TEST_F (PresetBarDrawingTest, DisplayDrawsTagDividerAndName)
{
    // Index 3 is a factory preset, so its tag has three glyphs, and no edited mark is drawn while
    // modified is false.
    source.current = 3;
    const auto bar = makeBar();
    auto& lcd = child (*bar, lcdChild);
    const auto rendering = render (lcd);

    // Glyph heights tell the three texts apart: 10.5 for the tag, 12.5 for the name and 18 for the
    // edited mark.
    const auto tagGlyphs = rendering.glyphsOfHeight (10.5f);
    ASSERT_EQ (tagGlyphs.size(), 3u);
    EXPECT_EQ (tagGlyphs.front().colour.getARGB(), 0xff378addu);

    const auto nameGlyphs = rendering.glyphsOfHeight (12.5f);
    ASSERT_EQ (nameGlyphs.size(), juce::String ("UPTEMPO").length());
    // The name starts 17 pixels right of the divider column at 39.
    EXPECT_FLOAT_EQ (nameGlyphs.front().x, 56.0f);
    EXPECT_EQ (nameGlyphs.front().colour.getARGB(), 0xffeef4fbu);
    EXPECT_TRUE (rendering.glyphsOfHeight (18.0f).empty());

    // The divider: one column at x 39, from y 4 down to h - 4.
    EXPECT_EQ (rendering.image.getPixelAt (39, 12).getARGB(), 0xff2a2a34u);
    EXPECT_EQ (rendering.image.getPixelAt (39, 4).getARGB(), 0xff2a2a34u);
    // For a 24-high display h - 4 is 20, and that row is not painted, so the divider ends just
    // above it.
    EXPECT_NE (rendering.image.getPixelAt (39, 20).getARGB(), 0xff2a2a34u);
    // The neighbouring columns are checked too, so the divider is exactly one pixel wide.
    EXPECT_NE (rendering.image.getPixelAt (38, 12).getARGB(), 0xff2a2a34u);
    EXPECT_NE (rendering.image.getPixelAt (40, 12).getARGB(), 0xff2a2a34u);
}

TEST_F (PresetBarDrawingTest, EditedMarkFollowsAShortNameAndEndsALongOne)
{
    const auto nameFont = ParvolundTheme::sansBoldFont (12.5f);
    juce::Array<int> dotGlyph;
    juce::Array<float> offsets;
    // The dot's glyph id is what marks a name cut off with an ellipsis.
    nameFont.getGlyphPositions (".", dotGlyph, offsets);
    ASSERT_EQ (dotGlyph.size(), 1);

    const struct
    {
        const char* name;
        float expectedStarX;
    } rows[] = {
        // Four pixels after the name's last glyph, rounded to a whole pixel.
        { "AB", std::round (56.0f + nameFont.getStringWidthFloat ("AB") + 4.0f) },
        // The display's 120 pixels leave the name 40 once the mark takes its 16: the mark sits at 96.
        { "CONCERT HALL EXTENDED", 96.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        source.currentNameAnswer = juce::String (row.name);
        source.modified = true;
        const auto bar = makeBar();
        auto& lcd = child (*bar, lcdChild);
        const auto marked = render (lcd);

        // Exactly one mark is drawn when modified is set, at the position worked out for its row.
        const auto stars = marked.glyphsOfHeight (18.0f);
        ASSERT_EQ (stars.size(), 1u);
        EXPECT_FLOAT_EQ (stars.front().x, row.expectedStarX);
        EXPECT_EQ (stars.front().colour.getARGB(), 0xff378addu);

        const auto markedName = marked.glyphsOfHeight (12.5f);
        ASSERT_FALSE (markedName.empty());
        EXPECT_FLOAT_EQ (markedName.front().x, 56.0f);

        for (const auto& glyph : markedName)
            EXPECT_LT (glyph.x, 96.0f);

        source.modified = false;
        const auto plain = render (lcd);
        EXPECT_TRUE (plain.glyphsOfHeight (18.0f).empty());

        const auto plainName = plain.glyphsOfHeight (12.5f);

        // "AB" fits either way, so only the long name is cut, and the short one keeps all its
        // glyphs.
        if (juce::String (row.name).length() > 2)
        {
            // Both cut with an ellipsis, the edited one 16 pixels earlier: fewer letters before it.
            ASSERT_GE (markedName.size(), 3u);
            EXPECT_EQ (markedName.back().glyph, dotGlyph[0]);
            EXPECT_EQ (plainName.back().glyph, dotGlyph[0]);
            EXPECT_LT (markedName.size(), plainName.size());

            for (const auto& glyph : plainName)
                EXPECT_LT (glyph.x, 112.0f);
        }
        else
        {
            EXPECT_EQ (markedName.size(), plainName.size());
        }
    }
}

TEST_F (PresetBarDrawingTest, NarrowDisplayGivesTheWholeWidthToTheTag)
{
    source.modified = true;
    const auto bar = makeBar();
    auto& lcd = child (*bar, lcdChild);
    // Resized after the bar's layout, so only the display is 30 wide while the bar keeps its own
    // size.
    lcd.setSize (30, 24);

    const auto rendering = render (lcd);
    // All three tag glyphs survive, while the name and the mark are dropped even though modified
    // is set.
    EXPECT_EQ (rendering.glyphsOfHeight (10.5f).size(), 3u);
    EXPECT_TRUE (rendering.glyphsOfHeight (12.5f).empty());
    EXPECT_TRUE (rendering.glyphsOfHeight (18.0f).empty());

    // The tag box runs from 4 to 26; the divider stands at 29.
    EXPECT_EQ (rendering.image.getPixelAt (29, 12).getARGB(), 0xff2a2a34u);
}

TEST_F (PresetBarDrawingTest, KeysDrawTheirKindsColoursAndDimWhenDisabled)
{
    source.userPresets = true;
    const auto bar = makeBar();
    // Bodies at the stripe's second row and at the outline's bottom row, for a key lit from above.
    const auto stripeRow = [] (const juce::Image& image)
    { return image.getPixelAt (25, 1); };
    const auto bottomEdge = [] (const juce::Image& image)
    { return image.getPixelAt (25, 23); };
    // The body is a vertical gradient sampled at pixel centres: row 1 lies 1.5/24 of the way down
    // and row 23 lies 23.5/24 of the way down.
    const auto bodyAtRow1 = juce::Colour (0xff1e1e26).interpolatedWith (juce::Colour (0xff111114), 1.5f / 24.0f);
    const auto bodyAtBottom = juce::Colour (0xff1e1e26).interpolatedWith (juce::Colour (0xff111114), 23.5f / 24.0f);

    const struct
    {
        ChildIndex key;
        bool enabled;
        juce::uint32 stripe, text, outline;
    } rows[] = {
        { saveChild, true, 0xd9378add, 0xffeef4fb, 0xa6378add },
        { saveChild, false, 0xd94a6070, 0xff4a6070, 0x4c378add },
        { deleteChild, true, 0xd9e8c03d, 0xffe8c03d, 0xa6378add },
        { deleteChild, false, 0xd94a6070, 0xff4a6070, 0x4c378add },
        { yesChild, true, 0xd9e04848, 0xffe04848, 0xa6378add },
        { yesChild, false, 0xd9e04848, 0xffe04848, 0x4c378add },
        { noChild, true, 0xd94a6070, 0xffeef4fb, 0xa6378add },
        { noChild, false, 0xd94a6070, 0xffeef4fb, 0x4c378add },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String ((int) row.key) + (row.enabled ? " enabled" : " disabled"));
        auto& key = buttonOf (*bar, row.key);
        // Each row sets the enabled state it needs, because the rows for one key follow each other
        // on the same button.
        key.setEnabled (row.enabled);
        const auto rendering = render (key);

        EXPECT_TRUE (isCloseTo (stripeRow (rendering.image), over (bodyAtRow1.getARGB(), row.stripe))) << describe (stripeRow (rendering.image));
        EXPECT_TRUE (isCloseTo (bottomEdge (rendering.image), over (bodyAtBottom.getARGB(), row.outline))) << describe (bottomEdge (rendering.image));

        // 13 is the key label's glyph height, and every glyph of a label takes one colour.
        const auto glyphs = rendering.glyphsOfHeight (13.0f);
        ASSERT_FALSE (glyphs.empty());

        for (const auto& glyph : glyphs)
            EXPECT_EQ (glyph.colour.getARGB(), row.text);
    }
}

TEST_F (PresetBarDrawingTest, PressedKeySwapsItsGradientAndThinsItsStripe)
{
    source.userPresets = true;
    const auto bar = makeBar();
    auto& save = buttonOf (*bar, saveChild);

    // Over and down are each rendered, and then the key is put back to normal so later renders are
    // unaffected.
    save.setState (juce::Button::buttonOver);
    const auto over = render (save).image;
    save.setState (juce::Button::buttonDown);
    const auto down = render (save).image;
    save.setState (juce::Button::buttonNormal);

    // When not pressed, row 2 still belongs to the stripe, drawn opaque over the lit body at
    // 2.5/24.
    const auto litStripe = ::over (juce::Colour (0xff1e1e26).interpolatedWith (juce::Colour (0xff111114), 2.5f / 24.0f).getARGB(), 0xff378add);
    EXPECT_TRUE (isCloseTo (over.getPixelAt (25, 2), litStripe)) << describe (over.getPixelAt (25, 2));

    // Down: the stripe is two pixels high, the third row shows the body, now dark at the top.
    EXPECT_TRUE (isCloseTo (down.getPixelAt (25, 1), juce::Colour (0xff378add))) << describe (down.getPixelAt (25, 1));
    // Pressing reverses the gradient, so the top now starts from what was the bottom colour.
    const auto darkTop = juce::Colour (0xff111114).interpolatedWith (juce::Colour (0xff1e1e26), 2.5f / 24.0f);
    EXPECT_TRUE (isCloseTo (down.getPixelAt (25, 2), darkTop)) << describe (down.getPixelAt (25, 2));

    const auto lightBottom = juce::Colour (0xff111114).interpolatedWith (juce::Colour (0xff1e1e26), 20.5f / 24.0f);
    EXPECT_TRUE (isCloseTo (down.getPixelAt (4, 20), lightBottom)) << describe (down.getPixelAt (4, 20));
    // Near the bottom the pressed body is brighter than the unpressed one, as the reversed
    // gradient implies.
    EXPECT_GT (down.getPixelAt (4, 20).getBrightness(), over.getPixelAt (4, 20).getBrightness());
}

TEST_F (PresetBarDrawingTest, ChevronsTurnLightWhenHighlightedAndBlueWhenPressed)
{
    const auto bar = makeBar();

    // The strongest stroke pixel of the chevron, found among the pixels above the underline.
    const auto strokeColour = [] (juce::Component& button)
    {
        const auto image = render (button).image;
        // A default Colour is transparent, so the first pixel with any ink replaces it; the loop
        // stops one row short of the image's height.
        juce::Colour strongest;

        for (int y = 0; y < image.getHeight() - 1; ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > strongest.getAlpha())
                    strongest = image.getPixelAt (x, y);

        return strongest;
    };

    const struct
    {
        juce::Button::ButtonState state;
        juce::uint32 colour;
    } rows[] = {
        { juce::Button::buttonNormal, 0xff4a6070 },
        { juce::Button::buttonOver, 0xffeef4fb },
        { juce::Button::buttonDown, 0xff378add },
    };

    for (const auto index : { prevChild, nextChild })
        for (const auto& row : rows)
        {
            SCOPED_TRACE (juce::String ((int) index) + " in state " + juce::String ((int) row.state));
            auto& chevron = buttonOf (*bar, index);
            chevron.setState (row.state);
            const auto colour = strokeColour (chevron);
            EXPECT_TRUE (isCloseTo (colour, juce::Colour (row.colour))) << describe (colour);
            // Each row puts the chevron back to normal, so the next state starts from the same
            // place.
            chevron.setState (juce::Button::buttonNormal);
        }

    // Disabled makes no difference to a chevron.
    auto& prev = buttonOf (*bar, prevChild);
    prev.setEnabled (false);
    // A disabled chevron is expected to render like a normal one.
    EXPECT_TRUE (isCloseTo (strokeColour (prev), juce::Colour (0xff4a6070)));
}

TEST_F (PresetBarDrawingTest, ChevronsPointTheirOwnWay)
{
    const auto bar = makeBar();

    // Where the ink lies along the centre rows, which only the tip crosses: left for "<".
    const auto tipX = [] (juce::Component& button)
    {
        const auto image = render (button).image;
        double weighted = 0.0, total = 0.0;

        // Rows 11 and 12 are the two middle rows of a 24-high key, and x + 0.5 weights each pixel
        // at its centre.
        for (int y = 11; y <= 12; ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto alpha = (double) image.getPixelAt (x, y).getAlpha();
                weighted += alpha * (x + 0.5);
                total += alpha;
            }

        // -1 marks an empty rendering, far outside either expected value.
        return total > 0.0 ? weighted / total : -1.0;
    };

    // The chevron is 4.8 pixels wide around the centre 11; its tip lies 2.4 from it.
    EXPECT_NEAR (tipX (buttonOf (*bar, prevChild)), 11.0 - 2.4, 0.7);
    EXPECT_NEAR (tipX (buttonOf (*bar, nextChild)), 11.0 + 2.4, 0.7);
}
} // namespace
