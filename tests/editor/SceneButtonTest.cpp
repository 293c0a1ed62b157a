/*
 * Checks how the panel's scene button paints and repaints. It covers the body's top and bottom
 * colours and its outline for each mix of selection, press, hover and enablement, the title and
 * subtitle colours, the badge (drawn only when badgeBounds is not empty), repaints on selection
 * changes, and painting at sizes of one and zero. Most tests build a fresh SceneButton and set it
 * up through prepare. They then snapshot it, at scale 1 or 4, and check single pixels or counts of
 * pixels near a colour. The fixture holds a ParvolundTheme::TypefaceLoader for the whole of each
 * test.
 */
#include "editor/GloamspirePanel.h"

#include "tests/support/Pixels.h"
#include "tests/support/RepaintRecorder.h"

#include <gtest/gtest.h>

namespace
{
using pixels::pixelIs;

// The edge colour expected whenever the cyan outline is not: on buttons that are not selected, and
// on every disabled button.
const juce::Colour plainOutline { 0xff05070a };
// The badge outline's colour, checked on its left, right and bottom edges.
const juce::Colour violet { 0xffa78bfa };

// The selected, plain and disabled text colours; when the button is disabled, both the title and
// the subtitle are expected in dim.
const juce::Colour selectedTitle { 0xfff0f0f0 };
const juce::Colour plainTitle { 0xffacb4bf };
const juce::Colour dim { 0xff5d6570 };
const juce::Colour selectedSubtitle { 0xffd8f6fa };
const juce::Colour plainSubtitle { 0xffc8c4cf };

// The pointer state a case asks for; stateOf turns none, hover and down into buttonNormal,
// buttonOver and buttonDown.
enum class Press
{
    none,
    hover,
    down
};

juce::Button::ButtonState stateOf (Press press)
{
    return press == Press::down ? juce::Button::buttonDown : (press == Press::hover ? juce::Button::buttonOver : juce::Button::buttonNormal);
}

// A case as a failure message names it.
juce::String describe (bool selected, bool enabled)
{
    return juce::String (selected ? "selected" : "not selected") + (enabled ? ", enabled" : ", disabled");
}

juce::String describe (bool selected, bool enabled, Press press)
{
    // The press is printed as its enumerator's number: 0 for none, 1 for hover, 2 for down.
    return describe (selected, enabled) + ", press " + juce::String (static_cast<int> (press));
}

class SceneButtonTest : public ::testing::Test
{
protected:
    // The panel's 76 x 52 scene button.
    void prepare (GloamspirePanel::SceneButton& button, bool selected, bool enabled, Press press)
    {
        button.setSize (76, 52);
        button.setSelected (selected);
        button.setEnabled (enabled);
        // The state is set after enablement, so disabled cases still carry a press or hover state,
        // and the look must ignore it.
        button.setState (stateOf (press));
    }

    ParvolundTheme::TypefaceLoader typefaces;
};

TEST_F (SceneButtonTest, TheBodyFollowsSelectionPressHoverAndEnablement)
{
    // top and bottom are the expected colours in column 38 at rows 1 and 50; cyanOutline says
    // whether the left edge at row 26 is the selected outline.
    const struct
    {
        bool selected;
        bool enabled;
        Press press;
        juce::uint32 top;
        juce::uint32 bottom;
        bool cyanOutline;
    } rows[] = {
        { true, true, Press::none, 0xff1f3d44, 0xff14262b, true },
        { true, true, Press::down, 0xff1a353b, 0xff112125, true },
        { true, true, Press::hover, 0xff2f4b51, 0xff25363a, true },
        { false, true, Press::none, 0xff2a313a, 0xff181d23, false },
        { false, true, Press::down, 0xff242a32, 0xff14191e, false },
        { false, true, Press::hover, 0xff394048, 0xff292d33, false },
        // Disabled: one look whatever the selection, press or hover.
        { false, false, Press::none, 0xff2a313a, 0xff181d23, false },
        { false, false, Press::down, 0xff2a313a, 0xff181d23, false },
        { false, false, Press::hover, 0xff2a313a, 0xff181d23, false },
        { true, false, Press::none, 0xff2a313a, 0xff181d23, false },
        { true, false, Press::down, 0xff2a313a, 0xff181d23, false },
        { true, false, Press::hover, 0xff2a313a, 0xff181d23, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (describe (row.selected, row.enabled, row.press));
        // A fresh button per row, so nothing from the previous row's selection or state carries
        // over.
        GloamspirePanel::SceneButton button ("sceneHALL", "HALL", "Concert");
        prepare (button, row.selected, row.enabled, row.press);

        const auto image = pixels::snapshot (button);

        // Row 1 is the first row inside the outline, row 50 the last.
        EXPECT_TRUE (pixelIs (image, 38, 1, juce::Colour (row.top), 1));
        EXPECT_TRUE (pixelIs (image, 38, 50, juce::Colour (row.bottom), 1));

        // Column 0 at mid-height (row 26 of 52) lies on the outline's left edge.
        const auto outline = image.getPixelAt (0, 26);

        // The cyan outline has alpha 230, so the body it half covers shows through a little.
        if (row.cyanOutline)
            EXPECT_TRUE (pixels::near (outline, juce::Colour (0xf236d6e7), 12)) << outline.toString();
        else
            EXPECT_TRUE (pixelIs (image, 0, 26, plainOutline, 0));
    }
}

TEST_F (SceneButtonTest, ADisabledParentDisablesTheLook)
{
    juce::Component parent;
    GloamspirePanel::SceneButton button ("sceneHALL", "HALL", "Concert");
    parent.addChildComponent (button);
    prepare (button, true, true, Press::down);
    parent.setEnabled (false);
    // Set to down again after the parent is disabled, so the button reports a press while it is
    // not showing as enabled; the plain body and outline must then come from enablement alone.
    button.setState (juce::Button::buttonDown);

    const auto image = pixels::snapshot (button);
    EXPECT_TRUE (pixelIs (image, 38, 1, juce::Colour (0xff2a313a), 1));
    EXPECT_TRUE (pixelIs (image, 0, 26, plainOutline, 0));
}

TEST_F (SceneButtonTest, TextColoursFollowTheLook)
{
    const struct
    {
        bool selected;
        bool enabled;
        juce::Colour title;
        juce::Colour subtitle;
    } rows[] = {
        { true, true, selectedTitle, selectedSubtitle },
        { false, true, plainTitle, plainSubtitle },
        { false, false, dim, dim },
        { true, false, dim, dim },
    };

    // Every candidate is checked in both boxes, so the test fails both when the expected colour is
    // missing and when another candidate also fills a box.
    const juce::Colour candidates[] = { selectedTitle, plainTitle, dim, selectedSubtitle, plainSubtitle };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (describe (row.selected, row.enabled));
        GloamspirePanel::SceneButton button ("sceneCATHEDRAL", "CATHEDRAL", juce::CharPointer_UTF8 ("大聖堂"));
        prepare (button, row.selected, row.enabled, Press::none);

        // Four times the size, so most of a stroke covers whole pixels in the text colour; the
        // title box (0.5, 14.5, 75, 16) and the subtitle box (0.5, 31.5, 75, 18) scaled by 4.
        const auto image = pixels::snapshot (button, 4.0f);
        // The scaled boxes: 0.5 × 4 = 2, 14.5 × 4 = 58, 75 × 4 = 300 and 16 × 4 = 64 for the
        // title; 31.5 × 4 = 126 and 18 × 4 = 72 for the subtitle.
        const juce::Rectangle<int> titleBox (2, 58, 300, 64);
        const juce::Rectangle<int> subtitleBox (2, 126, 300, 72);

        for (const auto& candidate : candidates)
        {
            SCOPED_TRACE (candidate.toString());
            // More than 500 near pixels counts as the colour being present; the comparison must
            // equal whether this candidate is the row's expected colour.
            EXPECT_EQ (pixels::countNear (image, titleBox, candidate) > 500, candidate == row.title);
            EXPECT_EQ (pixels::countNear (image, subtitleBox, candidate) > 500, candidate == row.subtitle);
        }
    }
}

TEST_F (SceneButtonTest, TheBadgeIsDrawnInEveryStateOnlyWithBounds)
{
    const struct
    {
        bool selected;
        bool enabled;
        Press press;
    } states[] = {
        { false, true, Press::none },
        { false, true, Press::hover },
        { false, true, Press::down },
        { true, true, Press::none },
        { true, true, Press::down },
        { false, false, Press::none },
        { true, false, Press::hover },
    };

    for (const auto& state : states)
    {
        SCOPED_TRACE (describe (state.selected, state.enabled, state.press));

        // The panel's badge at (44, 1, 30, 14): the outline of (44.5, 1.5, 29, 13) covers
        // column 44 and row 14 whole, the fill lies inside, and "PRO" is centred in it.
        GloamspirePanel::SceneButton withBadge ("sceneDREAM", "DREAM", "Endless");
        prepare (withBadge, state.selected, state.enabled, state.press);
        // Bounds are set after prepare, so they apply in every state the loop visits.
        withBadge.badgeBounds = { 44, 1, 30, 14 };
        const auto image = pixels::snapshot (withBadge);

        // Columns 44 and 73 (44 + 30 - 1) are the outline's left and right sides at mid-height row
        // 8; row 14 (1 + 14 - 1) is its bottom.
        EXPECT_TRUE (pixelIs (image, 44, 8, violet, 0));
        EXPECT_TRUE (pixelIs (image, 73, 8, violet, 0));
        EXPECT_TRUE (pixelIs (image, 58, 14, violet, 0));
        // At scale 4 the badge spans (176, 4, 120, 56), which is (44, 1, 30, 14) × 4; more than
        // 100 pixels within 2 of 0xffc4b5fd must appear there.
        EXPECT_GT (pixels::countNear (pixels::snapshot (withBadge, 4.0f), { 176, 4, 120, 56 }, juce::Colour (0xffc4b5fd), 2), 100);

        // A default rectangle, zero width, zero height and negative width must each leave the
        // badge out.
        for (const auto empty : { juce::Rectangle<int>(), juce::Rectangle<int> (44, 1, 0, 14), juce::Rectangle<int> (44, 1, 30, 0), juce::Rectangle<int> (44, 1, -30, 14) })
        {
            SCOPED_TRACE (empty.toString());
            GloamspirePanel::SceneButton noBadge ("sceneDREAM", "DREAM", "Endless");
            prepare (noBadge, state.selected, state.enabled, state.press);
            noBadge.badgeBounds = empty;
            const auto plain = pixels::snapshot (noBadge);

            // The wide tolerance of 40 means that even a faint violet at the outline's place
            // fails.
            EXPECT_FALSE (pixelIs (plain, 44, 8, violet, 40));
            EXPECT_EQ (pixels::countNear (pixels::snapshot (noBadge, 4.0f), { 176, 4, 120, 56 }, juce::Colour (0xffc4b5fd), 2), 0);
        }
    }
}

TEST_F (SceneButtonTest, SelectingRepaintsOnlyOnAChange)
{
    GloamspirePanel::SceneButton button ("sceneHALL", "HALL", "Concert");
    button.setSize (76, 52);
    RepaintRecorder repaints (button);

    // Unselected to unselected is no change: no repaint. Only the two real changes below add one
    // each, giving counts of 0, 1, 1, 2.
    button.setSelected (false);
    EXPECT_EQ (repaints.count(), 0);
    button.setSelected (true);
    EXPECT_EQ (repaints.count(), 1);
    button.setSelected (true);
    EXPECT_EQ (repaints.count(), 1);
    button.setSelected (false);
    EXPECT_EQ (repaints.count(), 2);
}

TEST_F (SceneButtonTest, ATinyButtonStillPaints)
{
    // Painted without clipping to the button, so what a 0-sized body leaves out shows: the
    // badge, which is drawn from its own bounds.
    for (const int size : { 1, 0 })
    {
        SCOPED_TRACE (size);
        GloamspirePanel::SceneButton button ("sceneDREAM", "DREAM", "Endless");
        button.setSize (size, size);
        button.badgeBounds = { 2, 2, 30, 14 };

        // A transparent 40 × 40 image, larger than the button, so anything drawn outside the
        // button's size stays visible.
        juce::Image image (juce::Image::ARGB, 40, 40, true);
        {
            juce::Graphics g (image);
            // paint is called through Component, where it is public, straight into the image with
            // no clip to the button's bounds.
            static_cast<juce::Component&> (button).paint (g);
        }

        // Column 2, row 9 lies on the left side of the badge at (2, 2, 30, 14); column 1 beside it
        // must stay fully transparent.
        EXPECT_TRUE (pixelIs (image, 2, 9, violet, 0));
        EXPECT_EQ (image.getPixelAt (1, 9).getAlpha(), 0);
    }

    GloamspirePanel::SceneButton onePixel ("sceneHALL", "HALL", "Concert");
    onePixel.setSize (1, 1);
    // A 1 × 1 button still snapshots to an image one pixel wide.
    EXPECT_EQ (pixels::snapshot (onePixel).getWidth(), 1);
}
} // namespace
