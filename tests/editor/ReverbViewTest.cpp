#include "editor/GloamspirePanel.h"
#include "editor/HelpTexts.h"

#include "tests/editor/EditorTestSupport.h"
#include "tests/support/Pixels.h"
#include "tests/support/RepaintRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>

namespace
{
using pixels::pixelIs;

const juce::Colour background { 0xff06090c };
const juce::Colour baseline { 0xff1c232b };
const juce::Colour cyan { 0xff36d6e7 };
const juce::Colour indicatorDot { 0xff1b2026 };
const auto inputFill = background.overlaidWith (juce::Colour (0x8c5d6570));

using History = std::array<float, 100>;

History filled (float db)
{
    History history;
    history.fill (db);
    return history;
}

// The panel's 416 x 120 view: plot from x 4 to 412, y 10 to the baseline at 98.
class ReverbViewTest : public ::testing::Test
{
protected:
    ReverbViewTest()
    {
        parent.setSize (720, 440);
        parent.addAndMakeVisible (view);
        view.setBounds (208, 124, 416, 120);
    }

    juce::Image show (const History& input, const History& wet)
    {
        view.setHistories (input.data(), wet.data());
        return pixels::snapshot (view);
    }

    // How many pixels of the plot (above the baseline) differ from the bare background.
    static int drawnInPlot (const juce::Image& image, juce::Rectangle<int> area = { 2, 2, 412, 96 })
    {
        return pixels::countDifferent (image, area, background);
    }

    ParvolundTheme::TypefaceLoader typefaces;
    juce::Component parent;
    GloamspirePanel::ReverbView view;
};

TEST_F (ReverbViewTest, TheInputAreaSpansEntryZeroAtFourToEntry99AtWidthMinusFour)
{
    // Every entry at 0 dB: the area is the whole plot, (4, 10) to (412, 98).
    const auto image = show (filled (0.0f), filled (-120.0f));

    for (const int y : { 10, 50, 97 })
    {
        SCOPED_TRACE ("row " + juce::String (y));
        EXPECT_TRUE (pixelIs (image, 3, y, background, 0));
        EXPECT_TRUE (pixelIs (image, 4, y, inputFill, 1));
        EXPECT_TRUE (pixelIs (image, 411, y, inputFill, 1));
        EXPECT_TRUE (pixelIs (image, 412, y, background, 0));
    }

    EXPECT_TRUE (pixelIs (image, 200, 9, background, 0));
    EXPECT_TRUE (pixelIs (image, 200, 98, baseline, 0));
    EXPECT_TRUE (pixelIs (image, 200, 99, background, 0));

    // Levels above 0 dB stay at the top, levels far below -60 dB on the baseline.
    EXPECT_EQ (drawnInPlot (show (filled (24.0f), filled (-120.0f)), { 2, 2, 412, 8 }), 0);
    EXPECT_TRUE (pixelIs (show (filled (std::numeric_limits<float>::infinity()), filled (-120.0f)), 200, 10, inputFill, 1));
}

TEST_F (ReverbViewTest, LevelsMapLinearlyInDecibels)
{
    const struct
    {
        float db;
        int topRow;
    } rows[] = {
        { -30.0f, 54 }, // 98 - 88 * 0.5
        { -15.0f, 32 }, // 98 - 88 * 0.75
        { -45.0f, 76 }, // 98 - 88 * 0.25
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.db);

        // A plateau over entries 40 to 60 in the middle of silence.
        auto input = filled (-120.0f);
        std::fill (input.begin() + 40, input.begin() + 61, row.db);
        const auto image = show (input, filled (-120.0f));
        const auto x50 = static_cast<int> (4.0f + 408.0f * 50.0f / 99.0f);

        EXPECT_TRUE (pixelIs (image, x50, row.topRow - 1, background, 0));
        EXPECT_TRUE (pixelIs (image, x50, row.topRow, inputFill, 1));
        EXPECT_TRUE (pixelIs (image, x50, 97, inputFill, 1));
    }
}

TEST_F (ReverbViewTest, SilenceDrawsNothingAboveTheBaseline)
{
    for (const float db : { -60.0f, -60.5f, -120.0f, -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN() })
    {
        SCOPED_TRACE (db);
        const auto image = show (filled (db), filled (db));
        EXPECT_EQ (drawnInPlot (image), 0);
        EXPECT_TRUE (pixelIs (image, 200, 98, baseline, 0));
    }
}

TEST_F (ReverbViewTest, TheWetLineSpansTheSameEntriesAndSitsJustAboveTheBaselineAt599)
{
    // At 0 dB the line runs along y = 10 from x 4 to 412, with round caps one pixel beyond.
    auto image = show (filled (-120.0f), filled (0.0f));
    EXPECT_TRUE (pixelIs (image, 4, 10, cyan, 8));
    EXPECT_TRUE (pixelIs (image, 411, 10, cyan, 8));
    EXPECT_TRUE (pixelIs (image, 200, 9, cyan, 8));
    EXPECT_TRUE (pixelIs (image, 200, 10, cyan, 8));
    EXPECT_TRUE (pixelIs (image, 2, 10, background, 0));
    EXPECT_TRUE (pixelIs (image, 413, 10, background, 0));
    EXPECT_TRUE (pixelIs (image, 200, 12, background, 0));

    // -59.9 dB is sound: a line 0.15 px above the baseline.
    image = show (filled (-120.0f), filled (-59.9f));
    EXPECT_TRUE (pixelIs (image, 200, 97, cyan, 8));
    EXPECT_EQ (drawnInPlot (image, { 2, 2, 412, 94 }), 0);
}

TEST_F (ReverbViewTest, SilenceBreaksTheWetLineInsteadOfDroppingIt)
{
    // Runs at -30 dB (y = 54) with single silent entries at 10, 30 and 31 between them.
    auto wet = filled (-30.0f);
    wet[10] = -60.0f;
    wet[30] = -120.0f;
    wet[31] = std::numeric_limits<float>::quiet_NaN();
    const auto image = show (filled (-120.0f), wet);

    auto x = [] (int entry)
    { return 4.0f + 408.0f * static_cast<float> (entry) / 99.0f; };

    // The gaps: from one pixel after the cap of the last point to one before the next one.
    for (const auto& gap : { std::pair<int, int> (9, 11), std::pair<int, int> (29, 32) })
    {
        const auto from = static_cast<int> (x (gap.first) + 2.0f);
        const auto to = static_cast<int> (x (gap.second) - 2.0f);
        SCOPED_TRACE ("columns " + juce::String (from) + " to " + juce::String (to));
        ASSERT_LT (from, to);
        EXPECT_EQ (drawnInPlot (image, { from, 2, to - from, 96 }), 0);
    }

    // Within a run the line is whole.
    EXPECT_TRUE (pixelIs (image, static_cast<int> (x (5)), 54, cyan, 8));
    EXPECT_TRUE (pixelIs (image, static_cast<int> (x (20)), 54, cyan, 8));
    EXPECT_TRUE (pixelIs (image, static_cast<int> (x (60)), 54, cyan, 8));
}

TEST_F (ReverbViewTest, AlternatingSilenceGivesSeparateShortLines)
{
    // Pairs of sound at -30 dB between pairs of silence: short strokes, nothing below them.
    History wet;

    for (size_t i = 0; i < wet.size(); ++i)
        wet[i] = (i / 2) % 2 == 0 ? -30.0f : -60.0f;

    const auto image = show (filled (-120.0f), wet);

    EXPECT_EQ (drawnInPlot (image, { 2, 57, 412, 41 }), 0);
    EXPECT_GT (drawnInPlot (image, { 2, 50, 412, 7 }), 0);
}

TEST_F (ReverbViewTest, TheIndicatorKeepsItsPlaceOnTheParent)
{
    // At the panel's layout the dot's centre is (230, 106) in the view.
    auto image = show (filled (-120.0f), filled (-120.0f));
    EXPECT_TRUE (pixelIs (image, 229, 105, indicatorDot, 0));
    EXPECT_TRUE (pixelIs (image, 230, 106, indicatorDot, 0));
    EXPECT_TRUE (pixelIs (image, 225, 106, juce::Colour (0xff2d353f), 40)) << "the dot's rim";

    // Moved 8 px left and 4 px up in the parent, the indicator moves 8 right and 4 down in the view.
    view.setTopLeftPosition (200, 120);
    image = pixels::snapshot (view);
    EXPECT_TRUE (pixelIs (image, 238, 110, indicatorDot, 0));
    EXPECT_TRUE (pixelIs (image, 230, 106, background, 0));
}

TEST_F (ReverbViewTest, HistoriesAreCopiedAndEachRepaints)
{
    auto input = filled (0.0f);
    auto wet = filled (-120.0f);

    {
        RepaintRecorder repaints (view);
        view.setHistories (input.data(), wet.data());
        view.setHistories (input.data(), wet.data());
        EXPECT_EQ (repaints.count(), 2);
    }

    // Changing the caller's arrays afterwards changes nothing on screen.
    input.fill (-120.0f);
    EXPECT_TRUE (pixelIs (pixels::snapshot (view), 200, 50, inputFill, 1));
}

TEST_F (ReverbViewTest, AFreshViewHoldsSilenceAtZeroDecibels)
{
    // Never shown on the panel, whose first tick comes before the first paint: the zero-filled
    // histories are full-scale.
    const auto image = pixels::snapshot (view);
    EXPECT_TRUE (pixelIs (image, 200, 50, inputFill, 1));
    EXPECT_TRUE (pixelIs (image, 200, 10, cyan, 8));
}

// CTest runs this once under a Japanese and once under an English locale.
TEST (ReverbViewLanguage, TheIndicatorCaptionIsInTheInterfaceLanguage)
{
    ParvolundTheme::TypefaceLoader typefaces;
    juce::Component parent;
    parent.setSize (720, 440);
    GloamspirePanel::ReverbView view;
    parent.addAndMakeVisible (view);
    view.setBounds (208, 124, 416, 120);

    const auto image = pixels::snapshot (view);

    // The caption box is (240, 98, 80, 16); drawn again on the bare background and the baseline,
    // the expected caption must give exactly the same pixels.
    const juce::Rectangle<int> box (240, 98, 80, 16);
    juce::Image reference (juce::Image::ARGB, 416, 120, true);
    {
        juce::Graphics g (reference);
        g.fillAll (background);
        g.setColour (baseline);
        g.fillRect (4, 98, 408, 1);
        g.setColour (juce::Colour (0xff5d6570));
        g.setFont (ParvolundTheme::sansFont (12.0f));
        g.drawText (juce::CharPointer_UTF8 (editortest::expectEnglishInterface() ? "Voice first" : "声を優先中"),
                    box.toFloat(),
                    juce::Justification::centredLeft,
                    false);
    }

    EXPECT_GT (pixels::countDifferent (reference, box, background), 30);

    EXPECT_EQ (pixels::countDiffering (image, reference, box), 0);
}
} // namespace
