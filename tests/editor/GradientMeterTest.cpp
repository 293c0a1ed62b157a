/*
 * Checks GradientMeter, a vertical level meter, through its public calls and through rendered
 * snapshots. proportionOf maps a decibel level onto the style's minDb..maxDb scale. setLevelDb,
 * setStyle and setTargetBand set what paint draws, and the tests read it back with
 * pixels::snapshot and pixelIs. RepaintRecorder counts repaint requests, which checks that small
 * level moves are ignored while style and band changes always repaint. Most tests share one 40 x
 * 260 fixture meter, so a test that changes its style keeps that style for its later steps.
 */
#include "editor/GradientMeter.h"

#include "tests/editor/EditorTestSupport.h"
#include "tests/support/Pixels.h"
#include "tests/support/RepaintRecorder.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using pixels::pixelIs;

const juce::Colour yellow { 0xffe8c03d };
const juce::Colour orange { 0xffe88a3d };
const juce::Colour red { 0xffe84b3d };
const juce::Colour defaultBar { 0xff378add };
const juce::Colour defaultTrack { 0xff18181c };
const juce::Colour defaultBackground { 0xff10161e };

using editortest::panelStyle;

class GradientMeterTest : public ::testing::Test
{
protected:
    // The pixel rows and columns the tests check (x = 20 for the centre, rows 1 to 258 inside the
    // outline) assume this 40 x 260 size.
    void SetUp() override { meter.setSize (40, 260); }

    GradientMeter meter;
};

TEST_F (GradientMeterTest, ProportionsFollowTheScaleAndAreZeroWithoutOne)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();

    // Each row sets only the scale on a fresh default Style, so thresholds and colours stay at
    // their defaults. For example, -15 dB on -60..0 gives (-15 + 60) / 60 = 0.75.
    const struct
    {
        float minDb;
        float maxDb;
        float db;
        float expected;
    } rows[] = {
        { -60.0f, 0.0f, -15.0f, 0.75f },
        { -60.0f, 0.0f, -60.0f, 0.0f },
        { -60.0f, 0.0f, -61.0f, 0.0f },
        { -60.0f, 0.0f, 0.0f, 1.0f },
        { -60.0f, 0.0f, 12.0f, 1.0f },
        { -60.0f, 0.0f, inf, 0.0f }, // not a level: nothing, not a full bar
        { -60.0f, 0.0f, -inf, 0.0f },
        { -60.0f, 0.0f, nan, 0.0f },
        { -20.0f, -20.0f, -10.0f, 0.0f }, // no height: every proportion is 0
        { -20.0f, -20.0f, -30.0f, 0.0f },
        { 0.0f, -60.0f, -10.0f, 0.0f }, // upside down: also no height
        { nan, 0.0f, -10.0f, 0.0f },
    };

    for (const auto& row : rows)
    {
        // Names the failing row in the gtest output, since every row runs in the same test.
        SCOPED_TRACE (juce::String (row.db) + " dB on " + juce::String (row.minDb) + ".." + juce::String (row.maxDb));
        GradientMeter::Style style;
        style.minDb = row.minDb;
        style.maxDb = row.maxDb;
        meter.setStyle (style);
        EXPECT_FLOAT_EQ (meter.proportionOf (row.db), row.expected);
    }
}

// The default style's thresholds sit at -12, -6 and 0 dB. A level exactly on a threshold already
// takes that colour, and -12.01 dB, just under the first, still shows the plain bar colour.
TEST_F (GradientMeterTest, TheBarsTopColourFollowsTheThresholds)
{
    const struct
    {
        float levelDb;
        bool panel;
        juce::Colour top;
    } rows[] = {
        { -12.0f, false, yellow },
        { -6.0f, false, orange },
        { 0.0f, false, red },
        { -12.01f, false, defaultBar }, // the default alternative colour is transparent
        { -30.0f, true, juce::Colour (0xff36d6e7) }, // the panel's alternative colour below yellow
        { -15.0f, true, yellow },
        { -9.0f, true, orange },
        { -3.0f, true, red },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.levelDb) + (row.panel ? " dB, panel style" : " dB, default style"));
        // Each row builds its own meter so that the panel style from one row cannot carry over
        // into the next.
        GradientMeter meterUnderTest;
        meterUnderTest.setSize (40, 260);
        meterUnderTest.setStyle (row.panel ? panelStyle() : GradientMeter::Style {});
        meterUnderTest.setLevelDb (row.levelDb);

        const auto p = meterUnderTest.proportionOf (row.levelDb);
        // The bar's top row, as this test models it: with a 0.75 proportion, 259.5 - 0.75 * 259 =
        // 65.25, so the top colour is checked on row 67 and the bare track on row 63.
        const auto barTop = 259.5f - p * 259.0f;
        const auto image = pixels::snapshot (meterUnderTest);

        // Just under the bar's top the gradient has all but reached the top colour; at the foot
        // it starts from the bar colour.
        EXPECT_TRUE (pixelIs (image, 20, static_cast<int> (barTop) + 2, row.top, 4));
        // Row 257 lies near the foot of the bar, where the gradient still shows its starting
        // colour whatever the level.
        EXPECT_TRUE (pixelIs (image, 20, 257, defaultBar, 2));
        // Above the bar, the bare track.
        EXPECT_TRUE (pixelIs (image, 20, static_cast<int> (barTop) - 2, row.panel ? juce::Colour (0xff06090c) : defaultTrack, 0));
    }
}

TEST_F (GradientMeterTest, ALevelAtTheTopFillsTheTrackAndOneAtTheBottomDrawsNoBar)
{
    // Full: red at the top row inside the outline, blue at the foot.
    meter.setLevelDb (6.0f);
    // With +6 dB on the default -60..0 scale, the proportion clamps to 1, so the bar reaches row
    // 1.
    auto image = pixels::snapshot (meter);
    EXPECT_TRUE (pixelIs (image, 20, 1, red, 3));
    EXPECT_TRUE (pixelIs (image, 20, 258, defaultBar, 3));

    // A level far above the scale must clamp the same way and not overshoot the track.
    meter.setLevelDb (20.0f);
    EXPECT_TRUE (pixelIs (pixels::snapshot (meter), 20, 1, red, 3));

    // Empty: not even a sliver over the bottom row of the track.
    for (const float level : { -60.0f, -61.0f, -120.0f })
    {
        SCOPED_TRACE (level);
        meter.setLevelDb (level);
        image = pixels::snapshot (meter);
        // Every pixel in this interior rectangle must equal the track colour, so the test fails on
        // even one row of bar at or below minDb.
        EXPECT_EQ (pixels::countDifferent (image, { 2, 2, 36, 257 }, defaultTrack), 0);
    }
}

TEST_F (GradientMeterTest, ThePanelsBandCoversRows65To90)
{
    meter.setStyle (panelStyle());
    meter.setTargetBand (-21.0f, -15.0f);
    meter.setLevelDb (-60.0f);

    const auto image = pixels::snapshot (meter);
    const juce::Colour band (0xff36d6e7);
    const auto track = juce::Colour (0xff06090c);
    // Rows between the two edges show the band colour at alpha 0x2e drawn over the panel's track
    // colour. Only the two edge rows use the band colour itself.
    const auto bandFill = track.overlaidWith (band.withAlpha ((juce::uint8) 0x2e));

    for (int y = 60; y < 96; ++y)
    {
        SCOPED_TRACE ("row " + juce::String (y));
        const auto expected = (y == 65 || y == 90) ? band : (y > 65 && y < 90 ? bandFill : track);

        for (const int x : { 2, 20, 37 })
            EXPECT_TRUE (pixelIs (image, x, y, expected, 1));
    }
}

TEST_F (GradientMeterTest, TheBandsEdgesAreOpaqueWhateverTheBandColoursAlpha)
{
    auto style = panelStyle();
    // A band colour with alpha 0x40 must change neither the opaque edge lines nor the 0x2e fill
    // alpha, which shows the meter uses only the colour's RGB.
    style.bandColour = juce::Colour (0x4036d6e7);
    meter.setStyle (style);
    meter.setTargetBand (-21.0f, -15.0f);

    const auto image = pixels::snapshot (meter);
    const auto track = juce::Colour (0xff06090c);
    EXPECT_TRUE (pixelIs (image, 20, 65, juce::Colour (0xff36d6e7), 1));
    EXPECT_TRUE (pixelIs (image, 20, 90, juce::Colour (0xff36d6e7), 1));
    EXPECT_TRUE (pixelIs (image, 20, 77, track.overlaidWith (juce::Colour (0x2e36d6e7)), 1));
}

TEST_F (GradientMeterTest, AScaleWithoutHeightDrawsNoBarAndCollapsesTheBandOntoTheBottom)
{
    for (const float maxDb : { -60.0f, -80.0f })
    {
        SCOPED_TRACE (maxDb);
        auto style = panelStyle();
        // A maxDb equal to or below the panel's minimum leaves the scale with no height. Per the
        // proportion test, every level then maps to 0, even 0 dB.
        style.maxDb = maxDb;

        GradientMeter flat;
        flat.setSize (40, 260);
        flat.setStyle (style);
        flat.setTargetBand (-21.0f, -15.0f);
        flat.setLevelDb (0.0f);

        const auto image = pixels::snapshot (flat);

        // Both band edges round to 260, one below the track: the top edge line falls outside the
        // component and the bottom one on its last row.
        EXPECT_TRUE (pixelIs (image, 20, 259, juce::Colour (0xff36d6e7), 1));
        EXPECT_EQ (pixels::countDifferent (image, { 2, 2, 36, 257 }, juce::Colour (0xff06090c)), 0);
    }
}

TEST_F (GradientMeterTest, NonFiniteLevelsShowAsEmptyAndCountAsAChange)
{
    // Starting from 0 dB ensures the first non-finite level is a real change and not a repeat of
    // the value already stored.
    meter.setLevelDb (0.0f);
    RepaintRecorder repaints (meter);

    for (const float level : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity() })
    {
        SCOPED_TRACE (level);
        // In later passes the stored level is -61, so this call repaints. Taking "before" after it
        // keeps the count relative to each pass.
        meter.setLevelDb (0.0f);
        const auto before = repaints.count();

        // A non-finite level is stored as minDb - 1, which is 60 dB away from 0, so it repaints
        // once.
        meter.setLevelDb (level);
        EXPECT_EQ (repaints.count(), before + 1);

        // Shown as minDb - 1 = -61: within 0.05 dB of it nothing changes.
        meter.setLevelDb (-61.04f);
        EXPECT_EQ (repaints.count(), before + 1);
        meter.setLevelDb (level);
        EXPECT_EQ (repaints.count(), before + 1);
    }
}

TEST_F (GradientMeterTest, NonFiniteLevelsDrawNoBar)
{
    for (const float level : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        SCOPED_TRACE (level);
        meter.setLevelDb (0.0f);
        // Setting 0 dB first puts a full bar on screen, so a missing bar after the non-finite
        // level shows that the bar was actually cleared.
        meter.setLevelDb (level);
        EXPECT_EQ (pixels::countDifferent (pixels::snapshot (meter), { 2, 2, 36, 257 }, defaultTrack), 0);
    }
}

TEST_F (GradientMeterTest, OnlyMovesOfAtLeastFiveHundredthsOfADecibelRepaint)
{
    meter.setLevelDb (-20.0f);
    RepaintRecorder repaints (meter);

    // 0.04 dB is under the 0.05 dB threshold, so the meter keeps -20 as its level.
    meter.setLevelDb (-20.04f);
    EXPECT_EQ (repaints.count(), 0);
    // This is compared against the stored -20 and not against -20.04, so it too is a move of 0.04
    // dB.
    meter.setLevelDb (-19.96f);
    EXPECT_EQ (repaints.count(), 0);

    // The ignored moves left the level at -20, so 0.1 dB from there repaints.
    meter.setLevelDb (-19.9f);
    EXPECT_EQ (repaints.count(), 1);
    meter.setLevelDb (-20.0f);
    EXPECT_EQ (repaints.count(), 2);

    // Many small steps never add up while each stays under the threshold.
    for (int i = 1; i <= 10; ++i)
        meter.setLevelDb (-20.0f + 0.04f * static_cast<float> (i % 2));

    EXPECT_EQ (repaints.count(), 2);
}

TEST_F (GradientMeterTest, StyleAndBandChangesRepaint)
{
    // The fixture meter starts with the default style and no band, so both calls below are real
    // changes.
    RepaintRecorder repaints (meter);
    meter.setStyle (panelStyle());
    EXPECT_EQ (repaints.count(), 1);
    meter.setTargetBand (-21.0f, -15.0f);
    EXPECT_EQ (repaints.count(), 2);
}

TEST_F (GradientMeterTest, AOnePixelMeterDrawsOnlyItsBackground)
{
    for (const auto size : { juce::Point<int> (1, 260), juce::Point<int> (40, 1), juce::Point<int> (1, 1) })
    {
        SCOPED_TRACE (size.toString());
        GradientMeter thin;
        thin.setSize (size.x, size.y);
        thin.setTargetBand (-21.0f, -15.0f);
        // A level above the scale and a band would both draw if there were room, so an image of
        // background only shows that no track, bar or band is drawn at this size.
        thin.setLevelDb (6.0f);

        const auto image = pixels::snapshot (thin);
        EXPECT_EQ (pixels::countDifferent (image, image.getBounds(), defaultBackground), 0);

        auto style = GradientMeter::Style {};
        style.fillBackground = false;
        thin.setStyle (style);
        const auto clear = pixels::snapshot (thin);
        // With fillBackground off, even the background is skipped, so every pixel stays
        // transparent black.
        EXPECT_EQ (pixels::countDifferent (clear, clear.getBounds(), juce::Colours::transparentBlack), 0);
    }
}

TEST_F (GradientMeterTest, TheOpaqueFlagFollowsFillBackground)
{
    // The default Style fills its background, so a fresh meter reports itself opaque.
    EXPECT_TRUE (meter.isOpaque());

    auto style = panelStyle();
    style.fillBackground = false;
    meter.setStyle (style);
    EXPECT_FALSE (meter.isOpaque());

    // Without a background only the track and the bar are drawn; the rounded corners stay
    // almost clear.
    const auto image = pixels::snapshot (meter);
    // The top-left corner lies outside the rounded track, so with no background it keeps almost
    // zero alpha.
    EXPECT_LT (image.getPixelAt (0, 0).getAlpha(), 0x10);
    EXPECT_TRUE (pixelIs (image, 20, 20, juce::Colour (0xff06090c), 0));

    style.fillBackground = true;
    meter.setStyle (style);
    EXPECT_TRUE (meter.isOpaque());
    // The panel style's background fills the corner again once fillBackground is back on.
    EXPECT_TRUE (pixelIs (pixels::snapshot (meter), 0, 0, juce::Colour (0xff13181f), 2));
}
} // namespace
