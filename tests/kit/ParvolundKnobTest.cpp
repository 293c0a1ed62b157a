/*
 * Tests the kit's rotary knob in two ways: what it paints, recorded through RecordedPaint as
 * shapes, glyphs and an image, and the inline text field that a double-click opens over it.
 * TestKnob exposes the knob's protected editing state and counts notified value changes. Each
 * fixture keeps the kit's typefaces loaded while its test runs. The inline-editor tests place two
 * knobs in a panel, find the open field as a child of the panel, and drive it by typing, key
 * presses and clicks. They pump posted messages wherever the knob defers work, such as deleting
 * the field or notifying listeners.
 */
#include "kit/ParvolundKnob.h"
#include "kit/ParvolundTheme.h"
#include "tests/kit/RecordingGraphics.h"
#include "tests/support/MessagePump.h"
#include "tests/support/MouseEvents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
/** The knob with its inline-editor state in view. */
class TestKnob : public ParvolundKnob
{
public:
    using ParvolundKnob::clickListener;
    using ParvolundKnob::editing;
    using ParvolundKnob::inlineEditor;
    using ParvolundKnob::ParvolundKnob;

    // Called for every value change that notifies, at the moment it happens.
    void valueChanged() override { ++notifiedChanges; }

    // Counts calls of valueChanged, so that the commit tests can check how many commits notified.
    int notifiedChanges = 0;
};

// The value texts use the mono face when it is loaded, as in the editor.
class ParvolundKnobTest : public ::testing::Test
{
protected:
    // The fixture creates it before each test body and destroys it afterwards, so every test
    // starts with the typefaces loaded.
    ParvolundTheme::TypefaceLoader fonts;
};

// The rotary angles are 5π/4 and 11π/4 radians, 3π/2 apart, which is the 270 degrees in the test
// name; stopAtEnd keeps a drag from wrapping past either end.
TEST_F (ParvolundKnobTest, IsA270DegreeRotaryWithoutTextBox)
{
    const ParvolundKnob knob (ParvolundKnob::AccentKind::cyan);
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);

    const auto rotary = knob.getRotaryParameters();
    EXPECT_FLOAT_EQ (rotary.startAngleRadians, 3.92699099f);
    EXPECT_FLOAT_EQ (rotary.endAngleRadians, 8.63938046f);
    EXPECT_TRUE (rotary.stopAtEnd);

    // AccentKind::cyan has the value 2, the same number the accent colour table below uses for it.
    EXPECT_EQ (knob.accentKind, 2);
    EXPECT_EQ (knob.valueFormat, ParvolundKnob::ValueFormat::automatic);
    EXPECT_EQ (knob.arcOrigin, ParvolundKnob::ArcOrigin::automatic);
    EXPECT_FLOAT_EQ (knob.valueTextHeight, 13.0f);
    EXPECT_FALSE (knob.showMarker);
}

TEST_F (ParvolundKnobTest, ValueTextInEveryFormat)
{
    using Format = ParvolundKnob::ValueFormat;

    // Worked cases: automatic prints 2.96 as 3 but 2.94 as 2.9; decibels signs any value above
    // zero, even one that rounds to 0.0; hertz uses two decimals below 10 Hz, so 9.999 shows 10.00
    // Hz while 10.0 shows 10 Hz; rangePercent counts from the minimum, so 50 on 0..200 gives 25%.
    // A span of 1e-10 reads 0% while 2e-9 already gives 50%, and the unknown format numbers 9 and
    // -1 still give plain numbers, though in different styles.
    const struct
    {
        int format;
        double minimum;
        double maximum;
        double value;
        const char* text;
    } rows[] = {
        { Format::automatic, -10, 10, 2.96, "3" },
        { Format::automatic, -10, 10, 2.94, "2.9" },
        { Format::automatic, -10, 10, -0.04, "0" },
        { Format::automatic, -10, 10, 42.0 / 10.0, "4.2" },
        { Format::milliseconds, -100, 100, 12.5, "13 ms" },
        { Format::milliseconds, -100, 100, -12.5, "-13 ms" },
        { Format::percent, 0, 100, 49.5, "50 %" },
        { Format::decibels, -60, 12, 0.0, "0.0 dB" },
        { Format::decibels, -60, 12, 0.04, "+0.0 dB" },
        { Format::decibels, -60, 12, 3.5, "+3.5 dB" },
        { Format::decibels, -60, 12, -6.0, "-6.0 dB" },
        { Format::hertz, 0, 20000, 10.0, "10 Hz" },
        { Format::hertz, 0, 20000, 9.999, "10.00 Hz" },
        { Format::hertz, 0, 20000, 9.5, "9.50 Hz" },
        { Format::hertz, 0, 20000, 440.0, "440 Hz" },
        { Format::hertz, 0, 20000, 10.5, "11 Hz" },
        { Format::twoDecimals, 0, 10, 1.234, "1.23" },
        { Format::noteDivision, -10, 1e13, 2.4, "1/4D" },
        { Format::noteDivision, -10, 1e13, 2.5, "1/4" },
        { Format::noteDivision, -10, 1e13, -3.0, "1/1" },
        { Format::noteDivision, -10, 1e13, 8.0, "1/16T" },
        { Format::noteDivision, -10, 1e13, 12.0, "1/16T" },
        { Format::noteDivision, -10, 1e13, 1e12, "1/1" }, // too large for a whole number
        { Format::rangePercent, 0, 200, 50.0, "25%" },
        { Format::rangePercent, 20, 80, 80.0, "100%" },
        { Format::rangePercent, 0, 1e-10, 1e-10, "0%" }, // no span to speak of
        { Format::rangePercent, 0, 2e-9, 1e-9, "50%" },
        { Format::bipolarPercent, -12, 12, 6.0, "+50%" },
        { Format::bipolarPercent, -12, 12, -6.0, "-50%" },
        { Format::bipolarPercent, -12, 12, 0.0, "0%" },
        { Format::bipolarPercent, -12, 12, -3.0, "-25%" },
        { Format::bipolarPercent, -10, 0, 0.0, "0%" },
        { Format::bipolarPercent, 0, 10, 0.04, "0%" },
        { Format::bipolarPercent, 0, 10, 10.0, "+100%" },
        { 9, 0, 10, 2.7, "2.7" },
        { -1, 0, 10, 2.0, "2.0" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE ("format " + juce::String (row.format) + " at " + juce::String (row.value, 6));
        ParvolundKnob knob (0);
        knob.setRange (row.minimum, row.maximum, 0.0);
        knob.setValue (row.value, juce::dontSendNotification);
        // The interval is 0, so setValue keeps the value as it is; the assertion makes sure the
        // text is formatted from exactly the row's value.
        ASSERT_DOUBLE_EQ (knob.getValue(), row.value);
        // valueFormat takes a plain integer, which lets the rows hold numbers outside ValueFormat
        // as well.
        knob.valueFormat = row.format;
        EXPECT_EQ (knob.getValueText(), juce::String (row.text));
    }
}

// The function takes precedence over valueFormat: the decibels format is set, but the text comes
// from the function, which doubles 25 to 50.
TEST_F (ParvolundKnobTest, ValueTextFunctionReplacesEveryFormat)
{
    ParvolundKnob knob (0);
    knob.setRange (0.0, 100.0, 0.0);
    knob.setValue (25.0, juce::dontSendNotification);
    knob.valueFormat = ParvolundKnob::ValueFormat::decibels;
    knob.valueTextFunction = [] (double v)
    { return "size " + juce::String (v * 2.0, 0); };
    EXPECT_EQ (knob.getValueText(), "size 50");
}

// Kinds 0 to 6 each have a colour of their own, and 7 and -1 fall back to the colour of kind 0.
TEST_F (ParvolundKnobTest, AccentColours)
{
    const struct
    {
        int kind;
        juce::uint32 colour;
    } rows[] = {
        { 0, 0xffc5f536 },
        { 1, 0xfff5a623 },
        { 2, 0xff36d6e7 },
        { 3, 0xff94a3b8 },
        { 4, 0xffa78bfa },
        { 5, 0xff2dd4bf },
        { 6, 0xff4a6070 },
        { 7, 0xffc5f536 },
        { -1, 0xffc5f536 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE ("kind " + juce::String (row.kind));
        ParvolundKnob knob (row.kind);
        EXPECT_EQ (knob.getAccentColour().getARGB(), row.colour);

        // RecordedPaint too: the value arc and its end dot take the accent.
        knob.setBounds (0, 0, 80, 80);
        const RecordedPaint painted (knob);
        // Two shapes in this colour means that no other painted shape uses the accent.
        EXPECT_EQ (painted.context.shapesIn (juce::Colour (row.colour)).size(), 2u);
    }

    ParvolundKnob knob (ParvolundKnob::AccentKind::violet);
    knob.customAccent = juce::Colour (0x00ffffff); // no alpha: not used
    EXPECT_EQ (knob.getAccentColour().getARGB(), 0xffa78bfau);
    // Any nonzero alpha, however small, makes customAccent override the colour of the accent kind.
    knob.customAccent = juce::Colour (0x01000000);
    EXPECT_EQ (knob.getAccentColour().getARGB(), 0x01000000u);
}

// 15 pixels is the largest size that paints nothing at all, with no shapes, no fonts and
// transparent pixels, while 16 paints. Both rows are 10 px taller than wide, so only the size
// differs between them.
TEST_F (ParvolundKnobTest, KnobsUpTo15PixelsDrawNothing)
{
    for (const auto& [size, draws] : { std::pair<int, bool> { 15, false }, { 16, true } })
    {
        SCOPED_TRACE (size);
        ParvolundKnob knob (0);
        knob.setBounds (0, 0, size, size + 10);
        const RecordedPaint painted (knob);
        EXPECT_EQ (painted.context.shapes.empty(), ! draws);
        EXPECT_EQ (painted.context.fontsSet.empty(), ! draws);
        EXPECT_EQ (painted.image.getPixelAt (size / 2, (size + 10) / 2).getAlpha() > 0, draws);
    }
}

// The geometry follows from the 80 px square: the centre is at 40, the body radius is 37, and the
// track radius is 32.25 with a stroke of 2.5 px.
TEST_F (ParvolundKnobTest, GeometryOfAn80PixelKnob)
{
    ParvolundKnob knob (ParvolundKnob::AccentKind::amber);
    knob.setBounds (0, 0, 80, 80);
    knob.setRange (0.0, 100.0, 0.0);
    knob.setValue (0.0, juce::dontSendNotification);

    const RecordedPaint painted (knob);
    const auto& context = painted.context;

    // Body: r = 37 about the centre.
    const auto body = context.shapesIn (juce::Colour (0xff1e1e28));
    ASSERT_EQ (body.size(), 1u);
    EXPECT_EQ (body[0].bounds, juce::Rectangle<float> (3.0f, 3.0f, 74.0f, 74.0f));
    // The centre pixel is the opaque body colour, while a pixel 1 px in from the left edge,
    // outside the 3 px inset, stays transparent.
    EXPECT_EQ (painted.image.getPixelAt (40, 40).getARGB(), 0xff1e1e28u);
    EXPECT_EQ (painted.image.getPixelAt (1, 40).getAlpha(), 0);
    // A second, translucent fill that is drawn exactly once.
    EXPECT_EQ (context.shapesIn (juce::Colour (0xf228283a)).size(), 1u);

    // Track from the start angle to the end angle on R = 32.25, stroke 2.5: it spans the full
    // width of its circle and stops short of the bottom.
    const auto track = context.shapesIn (juce::Colour (0xe628283a));
    ASSERT_EQ (track.size(), 1u);
    // The outer edge of the stroke is 40 - 32.25 - 1.25 = 6.5 on both axes, because the track
    // passes through the leftmost and topmost points of its circle.
    EXPECT_NEAR (track[0].bounds.getX(), 40.0f - 32.25f - 1.25f, 0.05f);
    EXPECT_NEAR (track[0].bounds.getY(), 40.0f - 32.25f - 1.25f, 0.05f);
    // The angles end 45 degrees either side of straight down, so the track's lowest point is R ×
    // 0.7071 ≈ 22.8 below the centre; with the stroke it stays under 64.8.
    EXPECT_LT (track[0].bounds.getBottom(), 40.0f + 32.25f * 0.7072f + 2.0f);

    // At the minimum the end dot (d = 5) sits at half past seven on R.
    const auto accent = context.shapesIn (juce::Colour (0xfff5a623));
    ASSERT_EQ (accent.size(), 2u);
    // accent[0] is the arc and accent[1] the dot drawn after it.
    const auto dot = accent[1].bounds;
    EXPECT_NEAR (dot.getWidth(), 5.0f, 1.0e-3f);
    // With cos 45° = 0.7071, the dot's centre lies 22.8 px left of and below the knob's centre, at
    // (17.2, 62.8).
    EXPECT_NEAR (dot.getCentreX(), 40.0f - 32.25f * 0.70710678f, 1.0e-3f);
    EXPECT_NEAR (dot.getCentreY(), 40.0f + 32.25f * 0.70710678f, 1.0e-3f);

    // Value text: 13 px (the default value-text height), white at alpha 204, centred in its box.
    ASSERT_FALSE (context.glyphs.empty());
    EXPECT_FLOAT_EQ (context.glyphs.front().font.getHeight(), 13.0f);
    // The value text uses the kit's mono face, which is available because the fixture loaded it.
    EXPECT_EQ (context.glyphs.front().font.getTypefaceName(), "JetBrains Mono");
    EXPECT_EQ (context.glyphs.front().fill.colour.getARGB(), 0xccffffffu);
}

// A text far wider than its box must be squeezed onto one line. The test builds the same fitted
// arrangement with GlyphArrangement and compares the glyph positions one to one.
TEST_F (ParvolundKnobTest, TheValueTextIsFittedIntoA64By35BoxOnAn80PixelKnob)
{
    ParvolundKnob knob (0);
    knob.setBounds (0, 0, 80, 80);
    knob.valueTextFunction = [] (double)
    { return juce::String ("-1234567890123 dB"); };

    const RecordedPaint painted (knob);
    const auto& glyphs = painted.context.glyphs;
    ASSERT_EQ (glyphs.size(), 16u); // one line, squeezed rather than cut; the space draws nothing

    // The box is (8, 22, 64, 35): the squeezed line fills its width, centred on x = 40.
    juce::GlyphArrangement arrangement;
    // At most one line, with the text squeezed horizontally down to a scale of 0.6 before anything
    // is cut; the knob's own layout must use the same settings, or the positions compared below
    // differ.
    arrangement.addFittedText (ParvolundKnob::getValueFont (13.0f), "-1234567890123 dB", 8.0f, 22.0f, 64.0f, 35.0f, juce::Justification::centred, 1, 0.6f);
    const auto expected = arrangement.getBoundingBox (0, -1, false);
    // A width between 60 and 64.5 shows that the line was compressed to fill the 64 px box rather
    // than cut short.
    EXPECT_GT (expected.getWidth(), 60.0f);
    EXPECT_LE (expected.getWidth(), 64.5f);

    // Whitespace glyphs are dropped because the recorder never receives the space, so that the two
    // lists line up index by index.
    std::vector<juce::PositionedGlyph> inked;
    for (int i = 0; i < arrangement.getNumGlyphs(); ++i)
        if (! arrangement.getGlyph (i).isWhitespace())
            inked.push_back (arrangement.getGlyph (i));

    ASSERT_EQ (inked.size(), glyphs.size());

    for (size_t i = 0; i < glyphs.size(); ++i)
    {
        SCOPED_TRACE (static_cast<int> (i));
        // The translation of each drawn glyph's transform is its pen position, which must match
        // the arranged glyph's left edge and baseline.
        EXPECT_NEAR (glyphs[i].transform.getTranslationX(), inked[i].getLeft(), 1.0e-3f);
        EXPECT_NEAR (glyphs[i].transform.getTranslationY(), inked[i].getBaselineY(), 1.0e-3f);
    }

    // A knob of 40 px has r = 17: text height r * 0.62 = 10.54 under the default 13.
    ParvolundKnob small (0);
    small.setBounds (0, 0, 40, 40);
    const RecordedPaint smallPainted (small);
    ASSERT_FALSE (smallPainted.context.glyphs.empty());
    // On the 80 px knob r = 37, so r × 0.62 = 22.94 exceeds 13 and the default applied there; here
    // the radius term is the smaller one and decides.
    EXPECT_NEAR (smallPainted.context.glyphs.front().font.getHeight(), 17.0f * 0.62f, 1.0e-4f);
}

// The automatic origin draws from the top on a range that spans zero and from the start angle
// otherwise; fromZero draws from the top, and origin numbers outside the known values draw from
// the start.
TEST_F (ParvolundKnobTest, ArcOriginOnBipolarAndUnipolarRanges)
{
    const struct
    {
        double minimum;
        double maximum;
        double value;
        int origin;
        bool fromTop;
    } rows[] = {
        { -12, 12, 6, ParvolundKnob::ArcOrigin::automatic, true },
        { 0, 100, 75, ParvolundKnob::ArcOrigin::automatic, false },
        { -12, 12, 6, ParvolundKnob::ArcOrigin::fromStart, false },
        { -12, 12, 6, 5, false }, // unknown values behave as fromStart
        { -50, 50, 25, ParvolundKnob::ArcOrigin::fromZero, true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.minimum) + ".." + juce::String (row.maximum) + " origin " + juce::String (row.origin));
        ParvolundKnob knob (ParvolundKnob::AccentKind::cyan);
        knob.setBounds (0, 0, 80, 80);
        knob.setRange (row.minimum, row.maximum, 0.0);
        knob.setValue (row.value, juce::dontSendNotification);
        knob.arcOrigin = row.origin;

        const RecordedPaint painted (knob);
        const auto accent = painted.context.shapesIn (ParvolundTheme::brandCyan);
        ASSERT_EQ (accent.size(), 2u);
        const auto arc = accent[0].bounds;

        // From the top (value 0) clockwise to three quarters of the range the arc stays right of
        // the centre line; from the start angle it sweeps over the left half.
        if (row.fromTop)
        {
            // The arc starts at the top point (40, 7.75), and half of the 2.5 px stroke puts its
            // bounds' left at 38.75 and its top at 6.5.
            EXPECT_NEAR (arc.getX(), 40.0f - 1.25f, 0.05f);
            EXPECT_NEAR (arc.getY(), 40.0f - 32.25f - 1.25f, 0.05f);
        }
        else
        {
            // From the start angle at 5π/4 the arc passes the leftmost point of its circle, so its
            // bounds reach x = 6.5.
            EXPECT_NEAR (arc.getX(), 40.0f - 32.25f - 1.25f, 0.05f);
        }
    }

    // At value 0 of a bipolar range the arc has no length but is stroked all the same.
    ParvolundKnob knob (ParvolundKnob::AccentKind::cyan);
    knob.setBounds (0, 0, 80, 80);
    knob.setRange (-12.0, 12.0, 0.0);
    knob.setValue (0.0, juce::dontSendNotification);
    const RecordedPaint painted (knob);
    const auto accent = painted.context.shapesIn (ParvolundTheme::brandCyan);
    ASSERT_EQ (accent.size(), 2u);
    // The bounds of the zero-length arc are only the stroke around the top point, centred at (40,
    // 7.75).
    EXPECT_NEAR (accent[0].bounds.getCentreX(), 40.0f, 0.05f);
    EXPECT_NEAR (accent[0].bounds.getCentreY(), 40.0f - 32.25f, 0.05f);
}

// Whatever alpha the marker colour has, the tick is drawn at alpha 0x8c, which is 140. A colour
// with zero alpha counts as none, and the accent is used instead, at the same alpha.
TEST_F (ParvolundKnobTest, TheMarkerKeepsAlpha140WhateverItsColour)
{
    const struct
    {
        juce::uint32 markerColour;
        juce::uint32 drawn;
    } rows[] = {
        { 0xff00ff00, 0x8c00ff00 },
        { 0x20ff0000, 0x8cff0000 },
        { 0x00123456, 0x8c2dd4bf }, // no alpha: the accent (teal)
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String::toHexString (static_cast<int> (row.markerColour)));
        ParvolundKnob knob (ParvolundKnob::AccentKind::teal);
        knob.setBounds (0, 0, 80, 80);
        knob.setRange (0.0, 100.0, 0.0);
        knob.setValue (10.0, juce::dontSendNotification);
        knob.showMarker = true;
        knob.markerValue = 200.0; // clamped to the maximum: half past four
        knob.markerColour = juce::Colour (row.markerColour);

        const RecordedPaint painted (knob);
        const auto marker = painted.context.shapesIn (juce::Colour (row.drawn));
        ASSERT_EQ (marker.size(), 1u);

        // A radial tick across R = 32.25 from R - 2.75 to R + 2.75, 1.5 thick.
        const auto centre = marker[0].bounds.getCentre();
        EXPECT_NEAR (centre.x, 40.0f + 32.25f * 0.70710678f, 0.05f);
        EXPECT_NEAR (centre.y, 40.0f + 32.25f * 0.70710678f, 0.05f);
        // The tick lies at 45 degrees, so its 5.5 px length plus the 1.5 px stroke project onto
        // the x axis times 0.7071, about 4.95 px.
        EXPECT_NEAR (marker[0].bounds.getWidth(), (5.5f + 1.5f) * 0.70710678f, 0.05f);
    }

    // showMarker stays false, so even with a marker colour set no tick is drawn.
    ParvolundKnob hidden (ParvolundKnob::AccentKind::teal);
    hidden.setBounds (0, 0, 80, 80);
    hidden.markerColour = juce::Colour (0xff00ff00);
    const RecordedPaint painted (hidden);
    EXPECT_TRUE (painted.context.shapesIn (juce::Colour (0x8c00ff00)).empty());
}

//==============================================================================
// A knob of the editor's size in a panel, as the product places it.
class ParvolundKnobInlineEditorTest : public ParvolundKnobTest
{
protected:
    // The expected field bounds depend on the knob sitting at (208, 262) at 80 by 80; other is a
    // second knob that serves as a click target and as a narrow knob.
    void SetUp() override
    {
        panel.setSize (720, 440);
        panel.addAndMakeVisible (knob);
        panel.addAndMakeVisible (other);
        knob.setBounds (208, 262, 80, 80);
        other.setBounds (400, 262, 80, 80);
        knob.setRange (0.0, 100.0, 0.0);
        knob.setValue (42.0, juce::dontSendNotification);
    }

    // Runs posted messages, such as deferred field deletions, before the fixture's components are
    // destroyed.
    void TearDown() override { dispatchPendingMessages(); }

    // Builds the event passed both to mouseDoubleClick and to the click listener's mouseDown, with
    // the given component as its target.
    juce::MouseEvent eventOn (juce::Component* component) { return makeMouseEvent (component, {}, {}, {}, 2, false); }

    // Calls the handler directly instead of going through the desktop, so the test needs no window
    // on screen.
    void doubleClick (TestKnob& target) { target.mouseDoubleClick (eventOn (&target)); }

    // The open field, found as the panel's child like any other.
    juce::TextEditor* field()
    {
        // Expects at most one field, so a field left over from an earlier edit shows up as a
        // failure.
        juce::TextEditor* found = nullptr;
        for (auto* child : panel.getChildren())
            if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
            {
                EXPECT_EQ (found, nullptr) << "more than one field";
                found = editor;
            }
        return found;
    }

    void type (const juce::String& text)
    {
        ASSERT_NE (field(), nullptr);
        // With false, setText sends no change message, so the typed text is committed only by the
        // Return, Escape, focus and click paths the tests call.
        field()->setText (text, false);
    }

    void press (int keyCode)
    {
        ASSERT_NE (field(), nullptr);
        field()->keyPressed (juce::KeyPress (keyCode));
        // Pumps messages because the field's removal, and any listener notification, is posted
        // instead of being done inside the key handler.
        dispatchPendingMessages();
    }

    juce::Component panel;
    TestKnob knob { ParvolundKnob::AccentKind::violet };
    TestKnob other { ParvolundKnob::AccentKind::lime };
};

// For an 80 px knob at y 262, the 20 px field is centred vertically at 262 + (80 - 20) / 2 = 292
// and takes the knob's full width.
TEST_F (ParvolundKnobInlineEditorTest, DoubleClickOpensASelectedFieldOverTheKnob)
{
    doubleClick (knob);

    auto* editor = field();
    ASSERT_NE (editor, nullptr);
    EXPECT_TRUE (knob.editing);
    EXPECT_EQ (knob.inlineEditor, editor);
    EXPECT_EQ (knob.clickListener.owner, &knob);
    EXPECT_EQ (knob.clickListener.editor, editor);

    EXPECT_EQ (editor->getText(), "42");
    // The whole text is selected, so the first keystroke replaces it.
    EXPECT_EQ (editor->getHighlightedRegion(), juce::Range<int> (0, 2));
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (208, 292, 80, 20));
    // The field is the panel's last child, so it is drawn above the knob.
    EXPECT_EQ (panel.getChildren().getLast(), editor);
    EXPECT_TRUE (editor->isVisible());
    EXPECT_EQ (editor->getPasswordCharacter(), 0);
    EXPECT_EQ (editor->getName(), "");

    EXPECT_EQ (editor->findColour (juce::TextEditor::backgroundColourId).getARGB(), 0xff1e1e28u);
    EXPECT_EQ (editor->findColour (juce::TextEditor::textColourId).getARGB(), 0xe6ffffffu);
    EXPECT_EQ (editor->findColour (juce::TextEditor::outlineColourId).getARGB(), 0xff3a3a50u);
    EXPECT_EQ (editor->findColour (juce::TextEditor::focusedOutlineColourId).getARGB(), 0xffa78bfau);
    EXPECT_EQ (editor->findColour (juce::TextEditor::highlightColourId).getARGB(), 0xff3a3a50u);
    EXPECT_EQ (editor->getJustificationType(), juce::Justification::centred);
    EXPECT_FLOAT_EQ (editor->getFont().getHeight(), 12.0f);
    EXPECT_EQ (editor->getFont().getTypefaceName(), "JetBrains Mono");

    // A second double-click while open changes nothing.
    doubleClick (knob);
    EXPECT_EQ (field(), editor);
}

// The field shows the raw number in the automatic style whatever valueFormat or valueTextFunction
// say: 42.96 rounds to 43, but 42.94 keeps one decimal.
TEST_F (ParvolundKnobInlineEditorTest, TheFieldShowsTheRawValue)
{
    const struct
    {
        double value;
        const char* text;
    } rows[] = {
        { 42.0, "42" },
        { 42.96, "43" },
        { 42.94, "42.9" },
        { 0.04, "0" },
        { 99.5, "99.5" },
    };

    knob.valueFormat = ParvolundKnob::ValueFormat::percent;
    knob.valueTextFunction = [] (double)
    { return juce::String ("ignored"); };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.value);
        knob.setValue (row.value, juce::dontSendNotification);
        doubleClick (knob);
        ASSERT_NE (field(), nullptr);
        EXPECT_EQ (field()->getText(), row.text);
        // Closes the field, and the pump deletes it, so that the next double-click opens a fresh
        // field and field() finds only that one.
        knob.finishInlineEdit (false);
        dispatchPendingMessages();
    }
}

// A 40 px knob gets a 54 px field centred over it: x = 100 + (40 - 54) / 2 = 93 and y = 100 + (61
// - 20) / 2, which gives 120.
TEST_F (ParvolundKnobInlineEditorTest, ANarrowKnobGetsA54PixelFieldCentredOverIt)
{
    other.setBounds (100, 100, 40, 61);
    doubleClick (other);
    ASSERT_NE (field(), nullptr);
    EXPECT_EQ (field()->getBounds(), juce::Rectangle<int> (93, 120, 54, 20));

    // Bounds follow the knob's own transform in its parent.
    other.finishInlineEdit (false);
    other.setBounds (0, 0, 80, 80);
    other.setTransform (juce::AffineTransform::translation (30.0f, 40.0f));
    doubleClick (other);
    ASSERT_NE (field(), nullptr);
    // The translation moves the knob's origin to (30, 40) in the panel, so the field lands at y =
    // 40 + 30 = 70.
    EXPECT_EQ (field()->getBounds(), juce::Rectangle<int> (30, 70, 80, 20));
    other.finishInlineEdit (false);
}

// Typed values outside 0..100 are clamped: 150 gives 100 and -5 gives 0.
TEST_F (ParvolundKnobInlineEditorTest, ReturnCommitsTheClampedValueAndRemovesTheField)
{
    const struct
    {
        const char* typed;
        double value;
    } rows[] = { { "150", 100.0 }, { "-5", 0.0 }, { "57.25", 57.25 } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.typed);
        knob.setValue (42.0, juce::dontSendNotification);
        doubleClick (knob);
        // The safe pointer turns null once the field is deleted, which lets the test see the
        // posted deletion happen.
        juce::Component::SafePointer<juce::TextEditor> opened (field());
        type (row.typed);
        press (juce::KeyPress::returnKey);

        EXPECT_DOUBLE_EQ (knob.getValue(), row.value);
        EXPECT_FALSE (knob.editing);
        // Every piece of editing state is cleared at once, while the field itself goes only when
        // the posted call runs.
        EXPECT_EQ (knob.inlineEditor, nullptr);
        EXPECT_EQ (knob.clickListener.owner, nullptr);
        EXPECT_EQ (knob.clickListener.editor, nullptr);
        EXPECT_EQ (field(), nullptr);
        EXPECT_EQ (opened.getComponent(), nullptr); // deleted by the posted call
    }
}

// Escape commits nothing: the value stays 42 and valueChanged is never called, whereas a focus
// loss commits the typed 80.
TEST_F (ParvolundKnobInlineEditorTest, EscapeCancelsAndFocusLossCommits)
{
    doubleClick (knob);
    type ("80");
    press (juce::KeyPress::escapeKey);
    EXPECT_DOUBLE_EQ (knob.getValue(), 42.0);
    EXPECT_EQ (field(), nullptr);
    EXPECT_FALSE (knob.editing);
    EXPECT_EQ (knob.notifiedChanges, 0);

    doubleClick (knob);
    type ("80");
    // Calls focusLost directly, as a click elsewhere would.
    field()->focusLost (juce::Component::focusChangedByMouseClick);
    dispatchPendingMessages();
    EXPECT_DOUBLE_EQ (knob.getValue(), 80.0);
    EXPECT_EQ (field(), nullptr);
    EXPECT_FALSE (knob.editing);
}

// The click listener watches mouse-downs. A click in the field or in any of its children keeps the
// edit open; any other target, including no component at all, commits.
TEST_F (ParvolundKnobInlineEditorTest, ClicksInsideKeepTheFieldOpenAndClicksOutsideCommit)
{
    doubleClick (knob);
    type ("64");
    auto* editor = field();

    // In the field, or in any component inside it.
    knob.clickListener.mouseDown (eventOn (editor));
    // The field has child components of its own, so a click landing on one of them must also count
    // as inside.
    ASSERT_GT (editor->getNumChildComponents(), 0);
    knob.clickListener.mouseDown (eventOn (editor->getChildComponent (0)));
    EXPECT_TRUE (knob.editing);
    EXPECT_EQ (field(), editor);

    // On another knob: the typed value lands at once, the other knob is untouched.
    knob.clickListener.mouseDown (eventOn (&other));
    EXPECT_FALSE (knob.editing);
    EXPECT_DOUBLE_EQ (knob.getValue(), 64.0);
    // The other knob keeps its initial value of 0, so the click only committed the edit and did
    // not reach it.
    EXPECT_DOUBLE_EQ (other.getValue(), 0.0);
    EXPECT_EQ (field(), nullptr);
    dispatchPendingMessages();

    // A click on the edited knob itself, on the panel, or with no component at all commits as
    // well.
    for (juce::Component* target : { static_cast<juce::Component*> (&knob), &panel, static_cast<juce::Component*> (nullptr) })
    {
        SCOPED_TRACE (target == nullptr ? "no component" : target->getName());
        knob.setValue (10.0, juce::dontSendNotification);
        doubleClick (knob);
        type ("20");
        knob.clickListener.mouseDown (eventOn (target));
        EXPECT_FALSE (knob.editing);
        EXPECT_DOUBLE_EQ (knob.getValue(), 20.0);
        dispatchPendingMessages();
    }
}

// After the first Return the field's callbacks are cleared, so neither the focus loss that the
// field's deferred removal causes nor a second Return can commit again.
TEST_F (ParvolundKnobInlineEditorTest, ReturnCommitsExactlyOnceThoughTheFieldReportsMore)
{
    doubleClick (knob);
    type ("50");
    juce::Component::SafePointer<juce::TextEditor> editor (field());

    // What the field's own message handler runs on Return.
    editor->onReturnKey();
    // Calling onReturnKey directly commits at once: the value and exactly one notification are
    // there before any message runs.
    EXPECT_DOUBLE_EQ (knob.getValue(), 50.0);
    EXPECT_EQ (knob.notifiedChanges, 1);

    // The field still exists until the posted deletion runs; anything it reports now, such as
    // the focus loss that its removal causes or a second Return, must not commit again.
    ASSERT_NE (editor.getComponent(), nullptr);
    EXPECT_FALSE (editor->onReturnKey);
    EXPECT_FALSE (editor->onEscapeKey);
    EXPECT_FALSE (editor->onFocusLost);
    // Setting the value without notification makes a second commit visible, because that commit
    // would move the value back to 50.
    knob.setValue (10.0, juce::dontSendNotification);
    editor->focusLost (juce::Component::focusChangedDirectly);
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    dispatchPendingMessages();

    EXPECT_DOUBLE_EQ (knob.getValue(), 10.0);
    EXPECT_EQ (knob.notifiedChanges, 1);
    EXPECT_EQ (editor.getComponent(), nullptr);
}

// A commit that leaves the value unchanged sends no notification at all, neither to Slider
// listeners nor to valueChanged.
TEST_F (ParvolundKnobInlineEditorTest, ACommitThatKeepsTheValueNotifiesNoOne)
{
    struct Counter : juce::Slider::Listener
    {
        void sliderValueChanged (juce::Slider*) override { ++changes; }
        int changes = 0;
    } counter;
    knob.addListener (&counter);

    doubleClick (knob);
    type ("42");
    press (juce::KeyPress::returnKey);
    EXPECT_EQ (counter.changes, 0);
    EXPECT_EQ (knob.notifiedChanges, 0);

    // A real change reaches listeners on a later message, not during the commit.
    doubleClick (knob);
    type ("43");
    field()->onReturnKey();
    EXPECT_DOUBLE_EQ (knob.getValue(), 43.0);
    EXPECT_EQ (counter.changes, 0);
    dispatchPendingMessages();
    EXPECT_EQ (counter.changes, 1);

    knob.removeListener (&counter);
}

// No field opens when the knob or its parent is disabled, or when the knob has no parent to hold
// the field.
TEST_F (ParvolundKnobInlineEditorTest, DisabledOrParentlessKnobsOpenNothing)
{
    knob.setEnabled (false);
    doubleClick (knob);
    EXPECT_FALSE (knob.editing);
    EXPECT_EQ (field(), nullptr);
    knob.setEnabled (true);

    panel.setEnabled (false);
    doubleClick (knob);
    EXPECT_FALSE (knob.editing);
    EXPECT_EQ (field(), nullptr);
    panel.setEnabled (true);

    TestKnob loose (0);
    loose.setBounds (0, 0, 80, 80);
    doubleClick (loose);
    EXPECT_FALSE (loose.editing);
    EXPECT_EQ (loose.inlineEditor, nullptr);
    // Nothing was added as a child of the knob itself either.
    EXPECT_EQ (loose.getNumChildComponents(), 0);

    // Closing what is not open does nothing.
    loose.finishInlineEdit (true);
    EXPECT_FALSE (loose.editing);
}

// Typed text is read from its leading number, with units and trailing text ignored: 12 ms gives
// 12, 1/4 gives 1 and +2.5E1x gives 25, and a kHz unit does not rescale. inf and -inf clamp to the
// ends of the range, while text without a number, or no text, lands on the minimum of 20. An
// interval snaps the value, so 42.6 becomes 43, and nan in any case leaves the value unchanged.
TEST_F (ParvolundKnobInlineEditorTest, TypedTextLandsOnTheNearestValueInRange)
{
    const struct
    {
        double minimum;
        double maximum;
        double interval;
        const char* typed;
        double value;
    } rows[] = {
        { 0, 100, 0, "12 ms", 12.0 },
        { -20, 20, 0, "-3 dB", -3.0 },
        { 0, 100, 0, "1/4", 1.0 },
        { 0, 100, 0, "50%", 50.0 },
        { 0, 100, 0, "  7.5", 7.5 },
        { 0, 100, 0, "1e1", 10.0 },
        { 0, 100, 0, "+2.5E1x", 25.0 },
        { 0, 20000, 0, "0.44 kHz", 0.44 },
        { 20, 80, 0, "inf", 80.0 },
        { 20, 80, 0, "INF", 80.0 },
        { 20, 80, 0, "-inf", 20.0 },
        { 20, 80, 0, "abc", 20.0 },
        { 20, 80, 0, "", 20.0 },
        { 0, 100, 1, "42.6", 43.0 },
        { 0, 100, 0, "nan", 33.0 }, // not a number: the value stays
        { 0, 100, 0, "-NaN", 33.0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String ("\"") + row.typed + "\" on " + juce::String (row.minimum) + ".." + juce::String (row.maximum));
        knob.setRange (row.minimum, row.maximum, row.interval);
        // 33 is set before each row, so the nan rows can show that the value did not move.
        knob.setValue (33.0, juce::dontSendNotification);
        doubleClick (knob);
        type (row.typed);
        press (juce::KeyPress::returnKey);
        EXPECT_DOUBLE_EQ (knob.getValue(), row.value);
        EXPECT_FALSE (std::isnan (knob.getValue()));
        EXPECT_EQ (field(), nullptr);
    }
}

// Destroying the knob while a Return is on its way must remove the field at once; the field's
// posted messages must then find no knob and change nothing.
TEST_F (ParvolundKnobInlineEditorTest, DestroyingTheKnobWhileOpenLeavesNothingBehind)
{
    auto doomed = std::make_unique<TestKnob> (0);
    panel.addAndMakeVisible (*doomed);
    doomed->setBounds (10, 10, 80, 80);
    doubleClick (*doomed);
    type ("70");

    // A Return is on its way when the knob goes.
    field()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // The knob's destructor must take the field out of the panel, because field() searches the
    // panel.
    doomed.reset();

    EXPECT_EQ (field(), nullptr);
    dispatchPendingMessages();

    // The field's messages found no knob, and other knobs still edit as before.
    doubleClick (knob);
    type ("61");
    press (juce::KeyPress::returnKey);
    EXPECT_DOUBLE_EQ (knob.getValue(), 61.0);
}

// After a commit the field waits for its posted deletion; destroying the knob first must still
// leave that deletion able to run and delete the field.
TEST_F (ParvolundKnobInlineEditorTest, DestroyingTheKnobAfterClosingLeavesTheDeletionSafe)
{
    auto doomed = std::make_unique<TestKnob> (0);
    panel.addAndMakeVisible (*doomed);
    doomed->setBounds (10, 10, 80, 80);
    doubleClick (*doomed);
    juce::Component::SafePointer<juce::TextEditor> editor (field());
    type ("70");
    editor->onReturnKey();
    doomed.reset();

    ASSERT_NE (editor.getComponent(), nullptr);
    dispatchPendingMessages();
    EXPECT_EQ (editor.getComponent(), nullptr);
}
} // namespace
