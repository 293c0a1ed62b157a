#include "editor/GsKnob.h"
#include "kit/ParvolundTheme.h"
#include "tests/kit/RecordingGraphics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
const juce::Colour cyan { 0xff36d6e7 };
const juce::Colour track { 0xff26303b };
const juce::Colour trackDisabled { 0xff1f262f };
const juce::Colour bodyOutline { 0xff3a4450 };
const juce::Colour disabledFill { 0xff12171d };
const juce::Colour disabledOutline { 0xff262e38 };
const juce::Colour pointer { 0xffe8e8e8 };

// Where a point at this distance from the knob's centre lies at this angle (clockwise from 12).
juce::Point<float> atAngle (float cx, float cy, float distance, float angle)
{
    return { cx + std::sin (angle) * distance, cy - std::cos (angle) * distance };
}

::testing::AssertionResult nearPoint (juce::Point<float> actual, juce::Point<float> expected, float tolerance)
{
    if (actual.getDistanceFrom (expected) <= tolerance)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << actual.toString() << " is not within " << tolerance << " of " << expected.toString();
}

// The panel's knob: 80 x 80 on a 0..100 range in whole steps, with whole-number texts.
class GsKnobTest : public ::testing::Test
{
protected:
    GsKnobTest()
    {
        knob.setSize (80, 80);
        knob.setRange (0.0, 100.0, 1.0);
        knob.valueTextFunction = [] (double v)
        { return juce::String (juce::roundToInt (v)); };
    }

    ParvolundTheme::TypefaceLoader fonts;
    GsKnob knob { ParvolundKnob::AccentKind::cyan };
};

TEST_F (GsKnobTest, KeepsTheKitKnobsSetUp)
{
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (knob.getAccentColour(), cyan);
    EXPECT_EQ (GsKnob (ParvolundKnob::AccentKind::lime).getAccentColour(), juce::Colour (0xffc5f536));
}

TEST_F (GsKnobTest, WorkedNumbersOfThePanelsKnob)
{
    knob.setValue (60.0);
    const RecordedPaint painted (knob);

    // Track: a 6 px stroke on radius 32 about (40, 40), so its outer edge reaches 35 px.
    const auto tracks = painted.context.shapesIn (track);
    ASSERT_EQ (tracks.size(), 1u);
    EXPECT_NEAR (tracks[0].bounds.getY(), 40.0f - 35.0f, 0.05f);
    EXPECT_NEAR (tracks[0].bounds.getCentreX(), 40.0f, 0.05f);

    // Body: radius 24.96, radial gradient from (35.008, 32.512) to (59.968, 59.968).
    const RecordingGraphics::Shape* body = nullptr;
    for (const auto& shape : painted.context.shapes)
        if (shape.fill.isGradient())
            body = &shape;

    ASSERT_NE (body, nullptr);
    EXPECT_NEAR (body->bounds.getWidth(), 2.0f * 24.96f, 0.01f);
    EXPECT_NEAR (body->bounds.getCentreX(), 40.0f, 0.01f);
    EXPECT_NEAR (body->bounds.getCentreY(), 40.0f, 0.01f);

    const auto& gradient = *body->fill.gradient;
    EXPECT_TRUE (gradient.isRadial);
    EXPECT_NEAR (gradient.point1.x, 35.008f, 1e-4f);
    EXPECT_NEAR (gradient.point1.y, 32.512f, 1e-4f);
    EXPECT_NEAR (gradient.point2.x, 59.968f, 1e-4f);
    EXPECT_NEAR (gradient.point2.y, 59.968f, 1e-4f);
    ASSERT_EQ (gradient.getNumColours(), 2);
    EXPECT_EQ (gradient.getColour (0), juce::Colour (0xff2a323c));
    EXPECT_EQ (gradient.getColour (1), juce::Colour (0xff141a21));

    // Outline of the body, 1 px wide on radius 24.96.
    const auto outlines = painted.context.shapesIn (bodyOutline);
    ASSERT_EQ (outlines.size(), 1u);
    EXPECT_NEAR (outlines[0].bounds.getWidth(), 2.0f * 24.96f + 1.0f, 0.05f);

    // Pointer: from 17.6 to 23.04 px out along the value's angle, 2.4 px thick.
    const auto rotary = knob.getRotaryParameters();
    const auto a = rotary.startAngleRadians + 0.6f * (rotary.endAngleRadians - rotary.startAngleRadians);
    const auto pointers = painted.context.shapesIn (pointer);
    ASSERT_EQ (pointers.size(), 1u);
    juce::Path expectedPointer;
    expectedPointer.addLineSegment ({ atAngle (40.0f, 40.0f, 17.6f, a), atAngle (40.0f, 40.0f, 23.04f, a) }, 2.4f);
    EXPECT_TRUE (nearPoint (pointers[0].bounds.getTopLeft(), expectedPointer.getBounds().getTopLeft(), 0.01f));
    EXPECT_TRUE (nearPoint (pointers[0].bounds.getBottomRight(), expectedPointer.getBounds().getBottomRight(), 0.01f));

    // Value text "60" at 13.44 px in the mono face, centred on the knob.
    ASSERT_EQ (painted.context.glyphs.size(), 2u);
    for (const auto& glyph : painted.context.glyphs)
    {
        EXPECT_NEAR (glyph.font.getHeight(), 13.44f, 1e-4f);
        EXPECT_EQ (glyph.font.getTypefaceName(), ParvolundTheme::monoFont (12.0f).getTypefaceName());
        EXPECT_EQ (glyph.fill.colour, juce::Colour (0xffe8e8e8));
    }

    const auto firstX = painted.context.glyphs.front().transform.getTranslationX();
    const auto textWidth = ParvolundTheme::monoFont (13.44f).getStringWidthFloat ("60");
    EXPECT_NEAR (firstX + textWidth * 0.5f, 40.0f, 0.05f);
}

TEST_F (GsKnobTest, ValueArcRunsFromTheStartOrFromZero)
{
    const auto end = knob.getRotaryParameters().endAngleRadians;

    // At the minimum nothing is drawn in the accent colour.
    knob.setValue (0.0);
    EXPECT_TRUE (RecordedPaint (knob).context.shapesIn (cyan).empty());

    // At the maximum the value arc covers the whole track and the pointer points at half past four.
    knob.setValue (100.0);
    {
        const RecordedPaint painted (knob);
        const auto arcs = painted.context.shapesIn (cyan);
        const auto tracks = painted.context.shapesIn (track);
        ASSERT_EQ (arcs.size(), 1u);
        ASSERT_EQ (tracks.size(), 1u);
        EXPECT_TRUE (arcs[0].bounds.expanded (0.01f).contains (tracks[0].bounds));
        EXPECT_TRUE (tracks[0].bounds.expanded (0.01f).contains (arcs[0].bounds));

        const auto pointers = painted.context.shapesIn (pointer);
        ASSERT_EQ (pointers.size(), 1u);
        EXPECT_GT (pointers[0].bounds.getCentreX(), 40.0f);
        EXPECT_GT (pointers[0].bounds.getCentreY(), 40.0f);
        EXPECT_TRUE (nearPoint (pointers[0].bounds.getCentre(), atAngle (40.0f, 40.0f, (17.6f + 23.04f) * 0.5f, end), 0.01f));
    }

    // A bipolar range grows the arc from twelve o'clock to either side.
    knob.setRange (-12.0, 12.0, 0.0);

    for (const auto value : { 6.0, -6.0 })
    {
        SCOPED_TRACE (value);
        knob.setValue (value);
        const auto arcs = RecordedPaint (knob).context.shapesIn (cyan);
        ASSERT_EQ (arcs.size(), 1u);

        // The arc's end at twelve o'clock is its topmost point; it reaches one side only.
        EXPECT_NEAR (arcs[0].bounds.getY(), 40.0f - 35.0f, 0.05f);
        if (value > 0.0)
            EXPECT_GT (arcs[0].bounds.getX(), 40.0f - 3.5f);
        else
            EXPECT_LT (arcs[0].bounds.getRight(), 40.0f + 3.5f);
    }
}

TEST_F (GsKnobTest, DisabledShowsOnlyTheDimTrackAndAFlatBody)
{
    for (const auto value : { 0.0, 50.0, 100.0 })
    {
        SCOPED_TRACE (value);
        knob.setValue (value);
        knob.setEnabled (false);
        const RecordedPaint painted (knob);

        EXPECT_EQ (painted.context.shapesIn (trackDisabled).size(), 1u);
        EXPECT_EQ (painted.context.shapesIn (disabledFill).size(), 1u);
        EXPECT_EQ (painted.context.shapesIn (disabledOutline).size(), 1u);
        EXPECT_EQ (painted.context.shapes.size(), 3u) << "no value arc, no gradient body, no pointer";
        EXPECT_TRUE (painted.context.glyphs.empty()) << "no value text";
    }

    // A knob inside a disabled parent counts as disabled too.
    juce::Component parent;
    parent.addChildComponent (knob);
    knob.setEnabled (true);
    parent.setEnabled (false);
    EXPECT_EQ (RecordedPaint (knob).context.shapesIn (disabledFill).size(), 1u);
}

TEST_F (GsKnobTest, SmallestKnobIs32Pixels)
{
    knob.setValue (50.0);

    knob.setSize (31, 31);
    {
        const RecordedPaint painted (knob);
        EXPECT_TRUE (painted.context.shapes.empty());
        EXPECT_TRUE (painted.context.glyphs.empty());
        EXPECT_EQ (painted.image.getPixelAt (15, 15).getAlpha(), 0);
    }

    // 32 x 32: arc radius 8, body radius 6.24, and the text never below 12 px.
    knob.setSize (32, 32);
    const RecordedPaint painted (knob);
    const auto outlines = painted.context.shapesIn (bodyOutline);
    ASSERT_EQ (outlines.size(), 1u);
    EXPECT_NEAR (outlines[0].bounds.getWidth(), 2.0f * 6.24f + 1.0f, 0.05f);

    ASSERT_FALSE (painted.context.glyphs.empty());
    EXPECT_FLOAT_EQ (painted.context.glyphs.front().font.getHeight(), 12.0f);

    // The knob's own width or height, whichever is smaller, sets its size.
    knob.setSize (120, 31);
    EXPECT_TRUE (RecordedPaint (knob).context.shapes.empty());
}
} // namespace
