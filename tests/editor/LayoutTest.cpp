/*
 * Checks the fixed rectangles of the 720 x 440 design space against one another: the pro badges
 * inside their scene buttons, the knob columns with their captions, the grid of scene buttons, and
 * which widgets each card holds.
 */
#include "editor/Layout.h"

#include <gtest/gtest.h>

namespace
{
TEST (Layout, TheProBadgesSitAtTheSamePlaceInsideTheLockedSceneButtons)
{
    const struct
    {
        juce::Rectangle<int> badge;
        size_t button;
    } rows[] = {
        { Layout::cathedralProBadge, 4 },
        { Layout::dreamProBadge, 5 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.button);
        const auto button = Layout::sceneButtons[row.button];
        // Subtracting the button's position gives the badge relative to the button's top-left,
        // which must be (44, 1, 30, 14) for both buttons.
        EXPECT_EQ (row.badge - button.getPosition(), juce::Rectangle<int> (44, 1, 30, 14));
        EXPECT_TRUE (button.contains (row.badge));
    }
}

TEST (Layout, KnobsCaptionsAndSubCaptionsShareTheirColumns)
{
    const juce::Rectangle<int> columns[][3] = {
        { Layout::spaceKnob, Layout::spaceLabel, Layout::spaceSubLabel },
        { Layout::sizeKnob, Layout::sizeLabel, Layout::sizeSubLabel },
        { Layout::toneKnob, Layout::toneLabel, Layout::toneSubLabel },
        { Layout::echoKnob, Layout::echoLabel, Layout::echoSubLabel },
        { Layout::clearKnob, Layout::clearLabel, Layout::clearSubLabel },
    };

    // Knobs are 80 x 80 at y 262, with x 208, 292, 376, 460 and 544, so neighbours are 4 px apart.
    // Both captions keep the knob's x and width and start at or below its bottom at 342.
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (columns[i][0], juce::Rectangle<int> (208 + 84 * i, 262, 80, 80));

        for (const auto& caption : { columns[i][1], columns[i][2] })
        {
            EXPECT_EQ (caption.getX(), columns[i][0].getX());
            EXPECT_EQ (caption.getWidth(), columns[i][0].getWidth());
            EXPECT_GE (caption.getY(), columns[i][0].getBottom());
        }
    }

    // Buttons are stored row by row, with index row * 2 + column. The 76 x 52 buttons step by 84
    // and 60, leaving gaps of 8 px both ways.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 2; ++column)
            EXPECT_EQ (Layout::sceneButtons[static_cast<size_t> (row * 2 + column)], juce::Rectangle<int> (20 + 84 * column, 128 + 60 * row, 76, 52));
}

TEST (Layout, WidgetsLieInsideTheDesignSpaceAndTheirCards)
{
    const juce::Rectangle<int> designSpace (0, 0, 720, 440);

    for (const auto& r : { Layout::talkButton, Layout::reverbView, Layout::outMeter, Layout::infoBar, Layout::presetBar, Layout::sceneCard, Layout::stageCard, Layout::outCard, Layout::version })
        EXPECT_TRUE (designSpace.contains (r)) << r.toString();

    for (const auto& button : Layout::sceneButtons)
        EXPECT_TRUE (Layout::sceneCard.contains (button)) << button.toString();

    EXPECT_TRUE (Layout::sceneCard.contains (Layout::sceneDescription));
    EXPECT_TRUE (Layout::sceneCard.contains (Layout::modelLabel));
    EXPECT_TRUE (Layout::stageCard.contains (Layout::reverbView));
    EXPECT_TRUE (Layout::stageCard.contains (Layout::clearProBadge));
    // The meter must fit in its card even with a 3 px margin on every side.
    EXPECT_TRUE (Layout::outCard.contains (Layout::outMeter.expanded (3)));
    EXPECT_TRUE (Layout::outCard.contains (Layout::outLabel));
}
} // namespace
