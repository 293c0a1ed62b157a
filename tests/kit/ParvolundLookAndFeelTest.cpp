/*
 * Tests the look-and-feel by drawing controls onto a RecordingCanvas and checking what it
 * recorded: shapes with their fill and bounds, clip paths, glyphs with font, transform and fill,
 * fonts set, and the pixels of its image. Each test either reads the look's colour table, calls
 * its drawing and sizing methods directly with explicit states, or draws a toggle button through
 * the Toggle helper. Expected geometry is derived from the control's size, so rows and comments
 * give the arithmetic they rely on.
 */
#include "kit/ParvolundLookAndFeel.h"
#include "kit/ParvolundTheme.h"
#include "tests/kit/RecordingGraphics.h"

#include <gtest/gtest.h>

namespace
{
// Reference colours that the drawing assertions match exactly against recorded fills, alpha
// included.
const juce::Colour idleOutline { 0xff3c4a5c };
const juce::Colour mutedSlate { 0xff4a6070 };
const juce::Colour blue { 0xff378add };

// Fonts are loaded for these tests as the editor would load them.
class ParvolundLookAndFeelTest : public ::testing::Test
{
protected:
    // Declared before the look, so the fonts are loaded before the look is constructed; C++
    // initialises members in declaration order.
    ParvolundTheme::TypefaceLoader fonts;
    ParvolundLookAndFeel lookAndFeel;
};

// Every id in the rows must resolve through findColour to exactly this ARGB, so changing the
// look's palette means updating this table.
TEST_F (ParvolundLookAndFeelTest, ColourTable)
{
    const struct
    {
        int id;
        juce::uint32 argb;
    } rows[] = {
        { juce::Slider::thumbColourId, 0xff378add },
        { juce::Slider::trackColourId, 0xff18181c },
        { juce::Slider::backgroundColourId, 0xff18181c },
        { juce::ToggleButton::tickColourId, 0xff378add },
        { juce::ToggleButton::tickDisabledColourId, 0xff4a6070 },
        { juce::TextButton::buttonColourId, 0x00000000 },
        { juce::TextButton::textColourOffId, 0xff4a6070 },
        { juce::TextButton::textColourOnId, 0xff378add },
        { juce::ComboBox::backgroundColourId, 0xff14181e },
        { juce::ComboBox::outlineColourId, 0xff2a2e33 },
        { juce::ComboBox::textColourId, 0xffeef4fb },
        { juce::ComboBox::arrowColourId, 0xff378add },
        { juce::ComboBox::focusedOutlineColourId, 0xff378add },
        { juce::PopupMenu::backgroundColourId, 0xff0d1218 },
        { juce::PopupMenu::textColourId, 0xffeef4fb },
        { juce::PopupMenu::headerTextColourId, 0xff4a6070 },
        { juce::PopupMenu::highlightedBackgroundColourId, 0x29378add },
        { juce::PopupMenu::highlightedTextColourId, 0xff378add },
    };

    for (const auto& row : rows)
    {
        // Tags any failure with the colour id in hex, so the failing row can be identified.
        SCOPED_TRACE (juce::String::toHexString (row.id));
        EXPECT_EQ (lookAndFeel.findColour (row.id).getARGB(), row.argb);
    }
}

// A toggle button drawn by the look; its own colours win over the table.
struct Toggle
{
    // Attaches the fixture's look before sizing. The fixture outlives every Toggle made inside a
    // test.
    Toggle (ParvolundLookAndFeel& lookAndFeel, int width, int height, const juce::String& text)
    {
        button.setLookAndFeel (&lookAndFeel);
        button.setButtonText (text);
        button.setSize (width, height);
    }

    // Detaches the look so the button keeps no pointer to it after the test.
    ~Toggle() { button.setLookAndFeel (nullptr); }

    // Calls drawToggleButton directly, so the highlighted and down states come from the arguments
    // rather than from mouse state.
    void draw (RecordingCanvas& canvas, bool highlighted, bool down)
    {
        button.getLookAndFeel().drawToggleButton (canvas.g, button, highlighted, down);
    }

    juce::ToggleButton button;
};

TEST_F (ParvolundLookAndFeelTest, ToggleLedAndFontFollowTheButtonHeight)
{
    const struct
    {
        int height;
        float ledDiameter;
        float fontHeight;
    } rows[] = {
        { 15, 5.0f, 10.0f }, // 14 * 0.28 = 3.92, raised to 5
        { 20, 5.32f, 10.0f }, // 19 * 0.28; 20 * 0.44 = 8.8, raised to 10
        { 40, 8.0f, 12.0f }, // 39 * 0.28 = 10.92, capped; 17.6 capped at 12
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE ("height " + juce::String (row.height));
        Toggle toggle (lookAndFeel, 160, row.height, "Talk");
        RecordingCanvas canvas (160, row.height);
        toggle.draw (canvas, false, false);

        // The font the look reports for the button must match the font the glyphs were drawn with,
        // checked again at 109.
        EXPECT_FLOAT_EQ (lookAndFeel.getToggleButtonFont (toggle.button).getHeight(), row.fontHeight);

        // Idle and off: the body outline, then the LED ring, both in the idle outline colour.
        const auto idle = canvas.context.shapesIn (idleOutline);
        // Draw order puts the body outline first and the LED ring second, which is why index 1 is
        // the ring.
        ASSERT_EQ (idle.size(), 2u);
        const auto ring = idle[1].bounds;
        // Body height: the body is inset by half a pixel on each side, so it spans height - 1.
        const auto h = static_cast<float> (row.height - 1);
        // The ring is stroked, so its bounds exceed the LED diameter by the stroke width of 1.2.
        EXPECT_NEAR (ring.getWidth(), row.ledDiameter + 1.2f, 1.0e-3f);
        // The LED's left edge sits at 6.5, so its centre is 6.5 plus half the diameter. At height
        // 15 that is 6.5 + 2.5 = 9.
        EXPECT_NEAR (ring.getCentreX(), 6.5f + row.ledDiameter * 0.5f, 1.0e-3f);
        // The body starts at y = 0.5, so its vertical centre is h / 2 + 0.5, which is 12 at height
        // 24.
        EXPECT_NEAR (ring.getCentreY(), h * 0.5f + 0.5f, 1.0e-3f);

        ASSERT_FALSE (canvas.context.glyphs.empty());
        const auto& first = canvas.context.glyphs.front();
        EXPECT_FLOAT_EQ (first.font.getHeight(), row.fontHeight);
        // The text starts 7 pixels past the LED. At height 15 that is 6.5 + 5 + 7 = 18.5, the
        // offset the width test below depends on.
        EXPECT_NEAR (first.transform.getTranslationX(), 6.5f + row.ledDiameter + 7.0f, 1.0e-3f);
        EXPECT_EQ (first.fill.colour, mutedSlate);
    }
}

// When on but disabled, the look draws a muted fill at alpha 31 and a muted outline, and adds no
// glow, clip or gradient.
TEST_F (ParvolundLookAndFeelTest, ToggleOnButDisabledDrawsInTheDisabledTickColourWithoutGlow)
{
    Toggle toggle (lookAndFeel, 120, 24, "Voice");
    toggle.button.setToggleState (true, juce::dontSendNotification);
    toggle.button.setEnabled (false);

    RecordingCanvas canvas (120, 24);
    toggle.draw (canvas, false, false);

    // The body rectangle, inset by half a pixel from the 120 x 24 button.
    const juce::Rectangle<float> body (0.5f, 0.5f, 119.0f, 23.0f);
    const auto fills = canvas.context.shapesIn (mutedSlate.withAlpha (static_cast<juce::uint8> (31)));
    ASSERT_EQ (fills.size(), 1u);
    EXPECT_EQ (fills[0].bounds, body);

    // The 1.4-wide outline reaches 0.7 beyond the body on every side.
    const auto outlines = canvas.context.shapesIn (mutedSlate);
    ASSERT_EQ (outlines.size(), 1u);
    // The outline's bounds run from 0.5 - 0.7 = -0.2 to 119.5 + 0.7 = 120.2.
    EXPECT_NEAR (outlines[0].bounds.getX(), -0.2f, 1.0e-3f);
    EXPECT_NEAR (outlines[0].bounds.getRight(), 120.2f, 1.0e-3f);

    // With no clip path and no gradient fill, the glow step was skipped entirely.
    EXPECT_TRUE (canvas.context.clipPaths.empty());
    for (const auto& shape : canvas.context.shapes)
        EXPECT_FALSE (shape.fill.isGradient());

    // Only the LED ring keeps the idle outline colour; the body outline has switched to the muted
    // colour.
    EXPECT_EQ (canvas.context.shapesIn (idleOutline).size(), 1u); // the ring
    ASSERT_FALSE (canvas.context.glyphs.empty());
    EXPECT_EQ (canvas.context.glyphs.front().fill.colour, mutedSlate);
}

// When on and enabled, the look clips to the body and draws one radial gradient around the LED,
// then solid shapes in the tick colour.
TEST_F (ParvolundLookAndFeelTest, ToggleOnAndEnabledGlowsInsideItsBody)
{
    Toggle toggle (lookAndFeel, 120, 24, "Voice");
    toggle.button.setToggleState (true, juce::dontSendNotification);

    RecordingCanvas canvas (120, 24);
    toggle.draw (canvas, false, false);

    // The glow is clipped to exactly the body rectangle, so it cannot spill past the button's
    // outline.
    ASSERT_EQ (canvas.context.clipPaths.size(), 1u);
    EXPECT_EQ (canvas.context.clipPaths[0].getBounds(), juce::Rectangle<float> (0.5f, 0.5f, 119.0f, 23.0f));

    // LED diameter for height 24: 23 * 0.28 = 6.44, which lies inside [5, 8] and so is not
    // clamped.
    const auto d = 23.0f * 0.28f;
    const juce::Point<float> centre (6.5f + d * 0.5f, 23.0f * 0.5f + 0.5f);
    int gradients = 0;

    for (const auto& shape : canvas.context.shapes)
        if (shape.fill.isGradient())
        {
            ++gradients;
            // The glow is 4.4 times the LED diameter wide, about 28.3 pixels here.
            EXPECT_NEAR (shape.bounds.getWidth(), 4.4f * d, 1.0e-3f);
            // At position 0 the gradient holds the tick colour at alpha 97.
            EXPECT_EQ (shape.fill.gradient->getColourAtPosition (0.0), blue.withAlpha (static_cast<juce::uint8> (97)));
        }

    EXPECT_EQ (gradients, 1);

    // Body outline and the filled dot, both in the full tick colour.
    const auto solid = canvas.context.shapesIn (blue);
    ASSERT_EQ (solid.size(), 2u);
    // Index 1 is the filled dot, which follows the body outline. It has the full LED diameter and
    // shares the LED centre.
    EXPECT_NEAR (solid[1].bounds.getWidth(), d, 1.0e-3f);
    EXPECT_NEAR (solid[1].bounds.getCentreX(), centre.x, 1.0e-3f);
    EXPECT_NEAR (solid[1].bounds.getCentreY(), centre.y, 1.0e-3f);

    ASSERT_FALSE (canvas.context.glyphs.empty());
    EXPECT_EQ (canvas.context.glyphs.front().fill.colour, blue);
}

// Text colour is muted when idle and brightened when highlighted or down. A colour set on the
// button itself overrides both.
TEST_F (ParvolundLookAndFeelTest, ToggleTextColourFollowsItsState)
{
    const struct
    {
        bool highlighted;
        bool down;
        juce::uint32 text;
    } rows[] = {
        { false, false, 0xff4a6070 },
        { true, false, 0xff788995 }, // brightened by 0.35: 255 - (255 - c) / 1.35, truncated
        { false, true, 0xff788995 },
    };

    // For instance, red 0x4a = 74 gives 255 - 181 / 1.35 = 120.9, truncated to 0x78.
    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.highlighted ? "highlighted" : "") + (row.down ? " down" : ""));
        Toggle toggle (lookAndFeel, 120, 24, "Voice");
        RecordingCanvas canvas (120, 24);
        toggle.draw (canvas, row.highlighted, row.down);

        ASSERT_FALSE (canvas.context.glyphs.empty());
        EXPECT_EQ (canvas.context.glyphs.front().fill.colour.getARGB(), row.text);
    }

    // A colour the button sets itself replaces the muted default.
    Toggle coloured (lookAndFeel, 120, 24, "Voice");
    // textColourId set on the button takes precedence over the look's muted default.
    coloured.button.setColour (juce::ToggleButton::textColourId, juce::Colour (0xff102030));
    RecordingCanvas canvas (120, 24);
    coloured.draw (canvas, false, false);
    ASSERT_FALSE (canvas.context.glyphs.empty());
    EXPECT_EQ (canvas.context.glyphs.front().fill.colour.getARGB(), 0xff102030u);
}

// Text is drawn only when its box is wider than one pixel. Text that is too long is drawn without
// a trailing ellipsis.
TEST_F (ParvolundLookAndFeelTest, ToggleTextNeedsMoreThanOnePixelAndIsNeverCutWithAnEllipsis)
{
    // Height 15: the text starts at 18.5; a 25-wide button leaves a box of exactly 1 pixel.
    for (const auto& [width, drawsText] : { std::pair<int, bool> { 25, false }, { 26, true } })
    {
        SCOPED_TRACE (width);
        Toggle toggle (lookAndFeel, width, 15, "Talk");
        RecordingCanvas canvas (width, 15);
        toggle.draw (canvas, false, false);
        // An empty fontsSet means the look returned before setting any font, so no text was drawn.
        EXPECT_EQ (! canvas.context.fontsSet.empty(), drawsText);
    }

    // "Voice first ducking" does not fit in 60 pixels, so this case exercises the no-ellipsis
    // rule.
    Toggle toggle (lookAndFeel, 60, 20, "Voice first ducking");
    RecordingCanvas canvas (60, 20);
    toggle.draw (canvas, false, false);

    juce::Array<int> dot;
    juce::Array<float> offsets;
    lookAndFeel.getToggleButtonFont (toggle.button).getGlyphPositions (".", dot, offsets);
    ASSERT_FALSE (canvas.context.glyphs.empty());
    // The last glyph drawn must not be a full stop, the glyph an ellipsis would end with.
    EXPECT_NE (canvas.context.glyphs.back().glyphNumber, dot[0]);
}

// Non-separator items are the 12 px mono text width plus 38 wide and at least 24 high. Separators
// are always 50 x 9.
TEST_F (ParvolundLookAndFeelTest, IdealMenuItemSizes)
{
    const auto textWidth = [] (const juce::String& text)
    { return juce::roundToInt (ParvolundTheme::monoFont (12.0f).getStringWidthFloat (text)); };

    const struct
    {
        const char* text;
        bool separator;
        int standardHeight;
        int width;
        int height;
    } rows[] = {
        { "", true, 30, 50, 9 },
        { "", false, 0, 38, 24 },
        { "Load", false, 20, textWidth ("Load") + 38, 24 },
        { "Load", false, 24, textWidth ("Load") + 38, 24 },
        { "Load", false, 30, textWidth ("Load") + 38, 30 },
    };

    // Both outputs start at -1, so a size the look never writes makes the test fail.
    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.text) + (row.separator ? " separator" : "") + " at " + juce::String (row.standardHeight));
        int width = -1, height = -1;
        lookAndFeel.getIdealPopupMenuItemSize (row.text, row.separator, row.standardHeight, width, height);
        EXPECT_EQ (width, row.width);
        EXPECT_EQ (height, row.height);
    }

    // Mono text at 12 px: each character of "Load" has the same advance.
    EXPECT_GT (textWidth ("Load"), 20);
}

// The highlight fill is drawn only for items that are both active and highlighted. Inactive text
// uses the muted colour at alpha 0x99 whether highlighted or not.
TEST_F (ParvolundLookAndFeelTest, MenuItemHighlightOnlyForActiveItems)
{
    // The item starts 10 pixels down, which shows the drawing is placed relative to the area and
    // not the canvas origin.
    const juce::Rectangle<int> area (0, 10, 200, 24);

    const struct
    {
        bool active;
        bool highlighted;
        bool filled;
        juce::uint32 text;
    } rows[] = {
        { true, true, true, 0xff378add },
        { true, false, false, 0xffeef4fb },
        { false, true, false, 0x994a6070 },
        { false, false, false, 0x994a6070 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.active ? "active" : "inactive") + (row.highlighted ? " highlighted" : ""));
        RecordingCanvas canvas (200, 40);
        lookAndFeel.drawPopupMenuItem (canvas.g, area, false, row.active, row.highlighted, false, false, "Hall", {}, nullptr, nullptr);

        const auto fills = canvas.context.shapesIn (juce::Colour (0x29378add));
        ASSERT_EQ (fills.size(), row.filled ? 1u : 0u);
        if (row.filled)
        {
            // The highlight is inset 3 pixels horizontally and 1 vertically: x 3 to 197 and y 11
            // to 33.
            EXPECT_EQ (fills[0].bounds, juce::Rectangle<float> (3.0f, 11.0f, 194.0f, 22.0f));
        }

        ASSERT_FALSE (canvas.context.glyphs.empty());
        EXPECT_EQ (canvas.context.glyphs.front().fill.colour.getARGB(), row.text);
        EXPECT_FLOAT_EQ (canvas.context.glyphs.front().font.getHeight(), 12.0f);
        // Without a tick, the item text starts 15 pixels in.
        EXPECT_FLOAT_EQ (canvas.context.glyphs.front().transform.getTranslationX(), 15.0f);
    }

    // Where the highlight would be, an inactive item leaves the image untouched.
    RecordingCanvas canvas (200, 40);
    lookAndFeel.drawPopupMenuItem (canvas.g, area, false, false, true, false, false, "Hall", {}, nullptr, nullptr);
    // Pixel (190, 20) lies inside the highlight rectangle, so a zero alpha there shows no fill was
    // painted.
    EXPECT_EQ (canvas.image.getPixelAt (190, 20).getAlpha(), 0);
}

TEST_F (ParvolundLookAndFeelTest, MenuItemTickArrowSeparatorAndEllipsis)
{
    const juce::Rectangle<int> area (0, 0, 200, 24);

    {
        RecordingCanvas canvas (200, 24);
        lookAndFeel.drawPopupMenuItem (canvas.g, area, false, true, false, true, true, "Hall", {}, nullptr, nullptr);

        const auto content = canvas.context.shapesIn (juce::Colour (0xffeef4fb));
        ASSERT_EQ (content.size(), 2u);
        EXPECT_EQ (content[0].bounds, juce::Rectangle<float> (10.0f, 9.5f, 5.0f, 5.0f)); // the tick dot
        EXPECT_NEAR (content[1].bounds.getCentreX(), 197.0f - 11.6f, 0.05f); // the arrow, 1.3 wide
        EXPECT_NEAR (content[1].bounds.getCentreY(), 12.0f, 0.05f);
        // With a tick, the text starts at 18 rather than 15.
        EXPECT_FLOAT_EQ (canvas.context.glyphs.front().transform.getTranslationX(), 18.0f);
    }

    {
        RecordingCanvas canvas (200, 24);
        // A separator item 9 pixels high, given no text.
        lookAndFeel.drawPopupMenuItem (canvas.g, { 0, 0, 200, 9 }, true, true, false, false, false, {}, {}, nullptr, nullptr);
        ASSERT_EQ (canvas.context.shapes.size(), 1u);
        EXPECT_EQ (canvas.context.shapes[0].fill.colour, juce::Colour (0xff2a2e33));
        // The separator line is inset 8 pixels on each side and centred vertically: y 4.5 to 5.5
        // in a 9-high row.
        EXPECT_EQ (canvas.context.shapes[0].bounds, juce::Rectangle<float> (8.0f, 4.5f, 184.0f, 1.0f));
        EXPECT_TRUE (canvas.context.glyphs.empty());
    }

    {
        // Twenty-six capitals cannot fit in 100 pixels at 12 px mono, so this item must be
        // truncated.
        const juce::String text ("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        RecordingCanvas canvas (100, 24);
        lookAndFeel.drawPopupMenuItem (canvas.g, { 0, 0, 100, 24 }, false, true, false, false, false, text, {}, nullptr, nullptr);

        juce::Array<int> dot;
        juce::Array<float> offsets;
        ParvolundTheme::monoFont (12.0f).getGlyphPositions (".", dot, offsets);

        const auto& glyphs = canvas.context.glyphs;
        // Fewer glyphs than characters, ending in the full stop glyph, show the menu item text is
        // cut with an ellipsis, unlike toggle text.
        ASSERT_GE (glyphs.size(), 3u);
        EXPECT_LT (glyphs.size(), static_cast<size_t> (text.length()));
        EXPECT_EQ (glyphs.back().glyphNumber, dot[0]);
    }
}

// The menu background fills with the table's menu background colour and adds four shapes in the
// tick colour at alpha 0x4c.
TEST_F (ParvolundLookAndFeelTest, MenuBackgroundAndComboBoxText)
{
    RecordingCanvas canvas (120, 80);
    lookAndFeel.drawPopupMenuBackground (canvas.g, 120, 80);
    EXPECT_EQ (canvas.image.getPixelAt (60, 40).getARGB(), 0xff0d1218u);
    EXPECT_EQ (canvas.context.shapesIn (juce::Colour (0x4c378add)).size(), 4u);

    juce::ComboBox box;
    juce::Label label;
    box.setSize (160, 26);
    label.setJustificationType (juce::Justification::centred);
    lookAndFeel.positionComboBoxText (box, label);
    // For a 160 x 26 box, the label is inset 9 on the left and 1 top and bottom, and the right 15
    // pixels are left for the chevron: 160 - 9 - 15 = 136.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (9, 1, 136, 24));
    // The label's centred justification is replaced with centredLeft.
    EXPECT_EQ (label.getJustificationType(), juce::Justification::centredLeft);
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 12.0f);
    EXPECT_EQ (label.getFont().getTypefaceName(), "JetBrains Mono");
    // The label takes its text colour from the box's combo text colour.
    EXPECT_EQ (label.findColour (juce::Label::textColourId), box.findColour (juce::ComboBox::textColourId));
}

// When the box is down, the outline is thicker and drawn in the tick colour, and the chevron turns
// blue and points up.
TEST_F (ParvolundLookAndFeelTest, ComboBoxOutlineAndChevronFollowItsState)
{
    juce::ComboBox box;
    box.setLookAndFeel (&lookAndFeel);

    for (const bool down : { false, true })
    {
        SCOPED_TRACE (down ? "down" : "idle");
        RecordingCanvas canvas (100, 24);
        lookAndFeel.drawComboBox (canvas.g, 100, 24, down, 0, 0, 0, 0, box);

        const auto body = canvas.context.shapesIn (juce::Colour (0xff14181e));
        ASSERT_EQ (body.size(), 1u);
        EXPECT_EQ (body[0].bounds, juce::Rectangle<float> (0.5f, 0.5f, 99.0f, 23.0f));

        const auto outline = canvas.context.shapesIn (juce::Colour (down ? 0xff378add : 0xff2a2e33));
        ASSERT_GE (outline.size(), 1u);
        // The outline extends half its stroke width beyond the body's 0.5 edge: 0.7 for a 1.4
        // stroke when down, 0.5 for a 1.0 stroke when idle.
        EXPECT_NEAR (outline[0].bounds.getX(), 0.5f - (down ? 0.7f : 0.5f), 1.0e-3f);

        // The chevron, 7.2 wide and 4.32 high before its 1.6 stroke, points down when closed.
        const auto chevron = canvas.context.shapes.back();
        EXPECT_EQ (chevron.fill.colour, down ? blue : mutedSlate);
        // The chevron's centre is 13 pixels left of the body's right edge at 99.5.
        EXPECT_NEAR (chevron.bounds.getCentreX(), 99.5f - 13.0f, 1.0e-3f);
        const auto cy = 23.0f * 0.5f + 0.5f;
        const auto tipY = down ? cy - 2.34f - 0.8f : cy + 2.34f + 0.8f;
        // The tip is 2.34 from the vertical centre of 12, plus 0.8 for half the stroke: above the
        // centre when down, below it when closed.
        EXPECT_NEAR (down ? chevron.bounds.getY() : chevron.bounds.getBottom(), tipY, 0.05f);
    }

    // Detaches the look before the fixture's look is destroyed.
    box.setLookAndFeel (nullptr);
}

// Zero width or zero height makes both drawComboBox and drawLinearSlider return without recording
// a shape or touching a pixel.
TEST_F (ParvolundLookAndFeelTest, ZeroSizedControlsDrawNothing)
{
    juce::ComboBox box;
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);

    for (const auto& [width, height] : { std::pair<int, int> { 0, 20 }, { 20, 0 }, { 0, 0 } })
    {
        SCOPED_TRACE (juce::String (width) + " x " + juce::String (height));
        RecordingCanvas canvas (20, 20);
        lookAndFeel.drawComboBox (canvas.g, width, height, false, 0, 0, 0, 0, box);
        lookAndFeel.drawLinearSlider (canvas.g, 0, 0, width, height, 10.0f, 0.0f, 20.0f, juce::Slider::LinearHorizontal, slider);
        // Both calls share one canvas, so an empty shape list covers both the combo box and the
        // slider.
        EXPECT_TRUE (canvas.context.shapes.empty());
        EXPECT_EQ (canvas.image.getPixelAt (0, 0).getAlpha(), 0);
        EXPECT_EQ (canvas.image.getPixelAt (10, 10).getAlpha(), 0);
    }

    // With a size, the slider takes the framework's own look.
    RecordingCanvas canvas (100, 20);
    lookAndFeel.drawLinearSlider (canvas.g, 0, 0, 100, 20, 50.0f, 0.0f, 100.0f, juce::Slider::LinearHorizontal, slider);
    EXPECT_FALSE (canvas.context.shapes.empty());
    // Pixel (25, 10) lies in the filled part of a half-way slider, so it must have been painted.
    EXPECT_GT (canvas.image.getPixelAt (25, 10).getAlpha(), 0);

    // A box one pixel wide has a body of width 0, which fills nothing.
    RecordingCanvas narrow (1, 20);
    // Width 1 leaves a body of width 1 - 1 = 0.
    lookAndFeel.drawComboBox (narrow.g, 1, 20, false, 0, 0, 0, 0, box);
    EXPECT_TRUE (narrow.context.shapesIn (juce::Colour (0xff14181e)).empty());
    // The outline and chevron are still recorded even though the body fill is skipped.
    EXPECT_FALSE (narrow.context.shapes.empty());
}
} // namespace
