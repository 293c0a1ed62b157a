/*
 * Gives the kit's components and popup menus one shared look. The constructor fills the colour
 * table, and the drawing methods below read those entries back through findColour, so a component
 * that sets its own colour overrides the table for itself alone. Combo boxes and popup menus
 * measure and draw their text with the same mono font height, so item sizes match what is painted.
 * drawToggleButton gets its label font from the virtual getToggleButtonFont, so a derived look can
 * replace just that font.
 */
#include "kit/ParvolundLookAndFeel.h"

#include "kit/ParvolundTheme.h"

namespace
{
// Fixed colours of the drawing, beside the colour table.
const juce::Colour mutedSlate { 0xff4a6070 };
const juce::Colour idleOutline { 0xff3c4a5c };
const juce::Colour menuBackground { 0xff0d1218 };
const juce::Colour menuSeparator { 0xff2a2e33 };
// The top byte of these two colours is a partial alpha, so the menu border and the highlight fill
// blend with what lies beneath them.
const juce::Colour menuBorder { 0x4c378add };
const juce::Colour menuHighlightFill { 0x29378add };
const juce::Colour menuText { 0xffeef4fb };
const juce::Colour menuDisabledText { 0x994a6070 };

// Shared by the combo box font, the popup menu font, item measuring and item drawing; changing it
// here keeps measured widths in step with drawn text.
constexpr float menuFontHeight = 12.0f;
} // namespace

// Entries set here are defaults: a component that specifies its own colour for an id wins over
// this table when findColour is called on it.
ParvolundLookAndFeel::ParvolundLookAndFeel()
{
    const auto blue = ParvolundTheme::brandBlue;

    setColour (juce::Slider::thumbColourId, blue);
    setColour (juce::Slider::trackColourId, juce::Colour (0xff18181c));
    setColour (juce::Slider::backgroundColourId, juce::Colour (0xff18181c));
    setColour (juce::ToggleButton::tickColourId, blue);
    setColour (juce::ToggleButton::tickDisabledColourId, mutedSlate);
    // A button colour with zero alpha means the text button's background fill paints nothing.
    setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
    setColour (juce::TextButton::textColourOffId, mutedSlate);
    setColour (juce::TextButton::textColourOnId, blue);
    setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff14181e));
    setColour (juce::ComboBox::outlineColourId, menuSeparator);
    setColour (juce::ComboBox::textColourId, menuText);
    setColour (juce::ComboBox::arrowColourId, blue);
    setColour (juce::ComboBox::focusedOutlineColourId, blue);
    setColour (juce::PopupMenu::backgroundColourId, menuBackground);
    setColour (juce::PopupMenu::textColourId, menuText);
    setColour (juce::PopupMenu::headerTextColourId, mutedSlate);
    // drawPopupMenuItem below fills highlighted items with menuHighlightFill and does not read
    // this entry.
    setColour (juce::PopupMenu::highlightedBackgroundColourId, blue.withAlpha (static_cast<juce::uint8> (41)));
    setColour (juce::PopupMenu::highlightedTextColourId, blue);
}

ParvolundLookAndFeel::~ParvolundLookAndFeel() = default;

void ParvolundLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int, int, int, int, juce::ComboBox& box)
{
    // Zero or negative sizes draw nothing.
    if (width < 1 || height < 1)
        return;

    // Open means the list is showing or the box is pressed; it flips the chevron and thickens the
    // outline.
    const bool open = box.isPopupActive() || isButtonDown;
    const bool hover = box.isMouseOver (true);

    // Subtracting 1 and offsetting by 0.5 puts the 1-pixel stroke on pixel centres: a 120 by 24
    // box gives a body from 0.5 to 119.5 across and 0.5 to 23.5 down.
    const auto w = static_cast<float> (juce::jmax (width - 1, 0));
    const auto h = static_cast<float> (juce::jmax (height - 1, 0));
    const juce::Rectangle<float> body (0.5f, 0.5f, w, h);
    constexpr float cornerRadius = 4.0f;

    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (body, cornerRadius);

    // Open uses the full focus colour, hover uses it at alpha 140 of 255, and idle uses the plain
    // outline colour.
    if (open)
        g.setColour (box.findColour (juce::ComboBox::focusedOutlineColourId));
    else if (hover)
        g.setColour (box.findColour (juce::ComboBox::focusedOutlineColourId).withAlpha (static_cast<juce::uint8> (140)));
    else
        g.setColour (box.findColour (juce::ComboBox::outlineColourId));

    g.drawRoundedRectangle (body, cornerRadius, open ? 1.4f : 1.0f);

    // The chevron is centred 13 px inside the body's right edge; for that 120 by 24 box, cx is
    // 106.5 and cy is 12.0.
    const auto cx = w + 0.5f - 13.0f;
    const auto cy = h * 0.5f + 0.5f;
    // Closed, the tip lies below the centre and the ends above it, so it points down; open swaps
    // the signs so it points up.
    const float tip = open ? -2.34f : 2.34f;
    const float ends = open ? 1.98f : -1.98f;

    juce::Path chevron;
    chevron.startNewSubPath (cx - 3.6f, cy + ends);
    chevron.lineTo (cx, cy + tip);
    chevron.lineTo (cx + 3.6f, cy + ends);

    g.setColour (open || hover ? box.findColour (juce::ComboBox::arrowColourId) : mutedSlate);
    g.strokePath (chevron, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

juce::Font ParvolundLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return ParvolundTheme::monoFont (menuFontHeight);
}

void ParvolundLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label starts 9 px from the left and ends 15 px short of the right edge, on the side
    // where drawComboBox places the chevron.
    label.setBounds (9, 1, box.getWidth() - 24, box.getHeight() - 2);
    // Calls the virtual getComboBoxFont rather than the mono font directly, so a derived look that
    // changes the box font also changes the label.
    label.setFont (getComboBoxFont (box));
    label.setColour (juce::Label::textColourId, box.findColour (juce::ComboBox::textColourId));

    // Setting an unchanged justification would repaint the label for nothing.
    if (label.getJustificationType() != juce::Justification::centredLeft)
        label.setJustificationType (juce::Justification::centredLeft);
}

// Fills the whole menu and draws a 1-pixel border along its edges.
void ParvolundLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (menuBackground);
    g.setColour (menuBorder);
    g.drawRect (0, 0, width, height, 1);
}

juce::Font ParvolundLookAndFeel::getPopupMenuFont()
{
    return ParvolundTheme::monoFont (menuFontHeight);
}

void ParvolundLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        // Separators ask for a fixed 50 by 9 slot whatever the menu's standard height.
        idealWidth = 50;
        idealHeight = 9;
        return;
    }

    // Room for the tick dot at the left and the sub-menu arrow at the right.
    idealWidth = juce::roundToInt (ParvolundTheme::monoFont (menuFontHeight).getStringWidthFloat (text)) + 38;
    // Heights never drop below 24: a standard height of 20 gives 24, and 28 stays 28. For text 100
    // px wide, the width is 138.
    idealHeight = standardMenuItemHeight > 24 ? standardMenuItemHeight : 24;
}

// The shortcut text, icon and text colour arguments are ignored, so menus drawn with this look
// show neither shortcuts nor icons.
void ParvolundLookAndFeel::drawPopupMenuItem (juce::Graphics& g,
                                              const juce::Rectangle<int>& area,
                                              bool isSeparator,
                                              bool isActive,
                                              bool isHighlighted,
                                              bool isTicked,
                                              bool hasSubMenu,
                                              const juce::String& text,
                                              const juce::String&,
                                              const juce::Drawable*,
                                              const juce::Colour*)
{
    if (isSeparator)
    {
        g.setColour (menuSeparator);
        // A 1-pixel line at the vertical middle of the slot, inset 8 px from each side and clamped
        // to zero width for narrow slots.
        g.fillRect (juce::Rectangle<float> (static_cast<float> (area.getX() + 8),
                                            static_cast<float> (area.getY()) + static_cast<float> (juce::jmax (area.getHeight(), 0)) * 0.5f,
                                            static_cast<float> (juce::jmax (area.getWidth() - 16, 0)),
                                            1.0f));
        return;
    }

    // The item's own rectangle, inset 3 px horizontally and 1 px vertically; the highlight, dot,
    // text and arrow are all placed relative to it.
    const juce::Rectangle<int> r (area.getX() + 3,
                                  area.getY() + 1,
                                  juce::jmax (area.getWidth() - 6, 0),
                                  juce::jmax (area.getHeight() - 2, 0));

    // Starts as the disabled colour, so an inactive item stays dim and gets no highlight fill even
    // while the mouse is over it.
    juce::Colour colour = menuDisabledText;

    if (isActive && isHighlighted)
    {
        g.setColour (menuHighlightFill);
        g.fillRoundedRectangle (r.toFloat(), 3.0f);
        colour = ParvolundTheme::brandBlue;
    }
    else if (isActive)
    {
        colour = menuText;
    }

    g.setColour (colour);

    // The text is inset 12 px on each side of the item rectangle; the right inset leaves room for
    // the sub-menu arrow.
    juce::Rectangle<int> textBox (r.getX() + 12, r.getY(), juce::jmax (r.getWidth() - 24, 0), r.getHeight());

    if (isTicked)
    {
        // A 5-pixel dot from 7 to 12 px inside the item's left edge, centred vertically; the text
        // then moves 3 px right so it starts at 15 px.
        g.fillEllipse (static_cast<float> (r.getX() + 7), static_cast<float> (r.getY() + r.getHeight() / 2) - 2.5f, 5.0f, 5.0f);
        textBox.setX (textBox.getX() + 3);
        textBox.setWidth (juce::jmax (textBox.getWidth() - 3, 0));
    }

    g.setFont (ParvolundTheme::monoFont (menuFontHeight));
    g.drawText (text, textBox, juce::Justification::centredLeft, true);

    if (hasSubMenu)
    {
        // The arrow occupies the span from 14 to 9.2 px before the item's right edge, inside the
        // 12 px that the text box leaves free.
        const auto right = static_cast<float> (r.getRight());
        const auto cy = static_cast<float> (r.getY() + r.getHeight() / 2);

        juce::Path arrow;
        arrow.startNewSubPath (right - 14.0f, cy - 3.0f);
        arrow.lineTo (right - 9.2f, cy);
        arrow.lineTo (right - 14.0f, cy + 3.0f);
        g.strokePath (arrow, juce::PathStrokeType (1.3f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

// Linear sliders keep the default drawing, but only once they have a positive size.
void ParvolundLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    if (width > 0 && height > 0)
        juce::LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

void ParvolundLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto W = static_cast<float> (button.getWidth());
    const auto H = static_cast<float> (button.getHeight());

    if (W <= 0.0f || H <= 0.0f)
        return;

    const bool enabled = button.isEnabled();
    const bool on = button.getToggleState();
    const bool active = shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown;

    // The tick colour follows the enabled state, and the label colour is mutedSlate unless the
    // button sets its own text colour.
    const auto tick = button.findColour (enabled ? juce::ToggleButton::tickColourId : juce::ToggleButton::tickDisabledColourId);
    const auto text = button.isColourSpecified (juce::ToggleButton::textColourId) ? button.findColour (juce::ToggleButton::textColourId)
                                                                                  : mutedSlate;

    const auto w = juce::jmax (W - 1.0f, 0.0f);
    const auto h = juce::jmax (H - 1.0f, 0.0f);
    const juce::Rectangle<float> body (0.5f, 0.5f, w, h);
    constexpr float cornerRadius = 4.0f;

    if (on || shouldDrawButtonAsDown)
    {
        // Pressed gives a stronger tint (alpha 51) than merely on (alpha 31).
        const juce::uint8 alpha = shouldDrawButtonAsDown ? 51 : 31;
        g.setColour (tick.withAlpha (alpha));
        g.fillRoundedRectangle (body, cornerRadius);
    }

    if (on)
    {
        g.setColour (tick);
        g.drawRoundedRectangle (body, cornerRadius, 1.4f);
    }
    else
    {
        // An off button's outline brightens to the tick colour at alpha 140 while hovered or
        // pressed.
        g.setColour (active ? tick.withAlpha (static_cast<juce::uint8> (140)) : idleOutline);
        g.drawRoundedRectangle (body, cornerRadius, 1.0f);
    }

    // The LED grows with the button between 5 and 8 pixels.
    const auto d = juce::jlimit (5.0f, 8.0f, h * 0.28f);
    const auto r = d / 2.0f;
    // The LED's left edge always sits 6.5 px from the button's left edge, whatever its size.
    const juce::Point<float> centre (6.5f + r, h * 0.5f + 0.5f);
    const auto dot = juce::Rectangle<float> (d, d).withCentre (centre);

    if (on && enabled)
    {
        // The glow is a radial gradient that fades from alpha 97 at the LED's centre to 0 at 2.2
        // diameters; for d = 6.16, that is about 13.6 px.
        const auto glowRadius = 2.2f * d;

        // The clip keeps the glow inside the rounded body, and restoreState removes the clip again
        // before the LED and label are drawn.
        g.saveState();
        juce::Path clip;
        clip.addRoundedRectangle (body, cornerRadius);
        g.reduceClipRegion (clip);
        g.setGradientFill (juce::ColourGradient (tick.withAlpha (static_cast<juce::uint8> (97)),
                                                 centre,
                                                 tick.withAlpha (static_cast<juce::uint8> (0)),
                                                 centre.translated (glowRadius, 0.0f),
                                                 true));
        g.fillEllipse (juce::Rectangle<float> (glowRadius * 2.0f, glowRadius * 2.0f).withCentre (centre));
        g.restoreState();

        g.setColour (tick);
        g.fillEllipse (dot);
    }
    else
    {
        // An LED that is off, or on but disabled, is drawn as a ring, brightened to alpha 115
        // while hovered or pressed.
        g.setColour (active ? tick.withAlpha (static_cast<juce::uint8> (115)) : idleOutline);
        g.drawEllipse (dot, 1.2f);
    }

    const auto label = button.getButtonText();

    if (label.isEmpty())
        return;

    // The label starts 7 px past the LED's right edge and ends 5 px before the body's right edge.
    // For a 100 by 24 button, left is 19.66 and width is 74.84.
    const auto left = centre.x + r + 7.0f;
    const auto width = w + 0.5f - 5.0f - left;

    // A button too narrow for any label skips the text.
    if (width <= 1.0f)
        return;

    if (on)
        g.setColour (tick);
    else if (active)
        g.setColour (text.brighter (0.35f));
    else
        g.setColour (text);

    g.setFont (getToggleButtonFont (button));
    g.drawText (label, juce::Rectangle<float> (left, 0.5f, width, h), juce::Justification::centredLeft, false);
}

juce::Font ParvolundLookAndFeel::getToggleButtonFont (juce::Button& button)
{
    // The label height is 0.44 of the button height, clamped to 10..12: 20 gives 10, 24 gives
    // 10.56, and 30 gives 12.
    const auto x = static_cast<float> (button.getHeight()) * 0.44f;
    return ParvolundTheme::sansFont (x < 10.0f ? 10.0f : juce::jmin (12.0f, x));
}
