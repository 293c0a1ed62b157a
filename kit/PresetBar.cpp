/*
 * Paints and lays out the preset strip, and passes its clicks to the bound PresetSource. The
 * normal row, the name editor and the delete question share one strip, and visibility toggles
 * decide which one shows. The source's onChange and a 125 ms timer keep DEL and the display up to
 * date; an onChange fired off the message thread is posted to it. The menu and the file choosers
 * answer later, through static deliver functions that first check a SafePointer to the bar. The
 * destructor stops the timer and unhooks onChange before the members go.
 */
#include "kit/PresetBar.h"

#include "kit/FontShim.h"
#include "kit/ParvolundTheme.h"

#include <cmath>
#include <limits>

namespace parvolund
{
namespace
{
    namespace BarColours
    {
        const juce::Colour lcdBody { 0xff080809 };
        const juce::Colour lcdInnerShade { 0x8c000000 };
        const juce::Colour tagBox { 0x29378add };
        const juce::Colour divider { 0xff2a2a34 };
        const juce::Colour lightText { 0xffeef4fb };
        const juce::Colour slate { 0xff4a6070 };
        const juce::Colour warningRed { 0xffe04848 };
        const juce::Colour editorOutline { 0xa6378add };
        const juce::Colour editorHighlight { 0x4c378add };
        const juce::Colour keyLight { 0xff1e1e26 };
        const juce::Colour keyDark { 0xff111114 };
        // Only its RGB counts: ChevronButton::paintButton always replaces its alpha with
        // withAlpha.
        const juce::Colour chevronUnderline { 0x002a2a34 };
        const juce::Colour menuBackground { 0xff09090a };
        const juce::Colour menuHighlight { 0x38378add };
        const juce::Colour menuHeaderBand { 0x1f378add };
    } // namespace BarColours

    // Alphas of the brand blue outlines: strong under the mouse or enabled, dim otherwise.
    constexpr juce::uint8 outlineAlphaHover = 0xf2;
    constexpr juce::uint8 outlineAlphaNormal = 0xa6;
    constexpr juce::uint8 outlineAlphaDisabled = 0x4c;

    // Period of timerCallback's poll of isCurrentPresetModified, so the star can lag an edit by up
    // to 125 ms.
    constexpr int pollIntervalMs = 125;
    constexpr float nameFontHeight = 12.5f;

    // The layout's fixed parts: two chevrons of 22, two keys of 50 and four gaps of 6.
    constexpr int fixedRowWidth = 168;
    // The display never gets narrower than this; see resized for the widths where it applies.
    constexpr int minimumDisplayWidth = 120;
    // Height of the centred row once the bar is at least 37 pixels high.
    constexpr int tallRowHeight = 28;

    // Wrapped around the display name to form the question, as in DELETE  "Pad"  ?.
    const char* const deleteQuestionBefore = "DELETE  \"";
    const char* const deleteQuestionAfter = "\"  ?";

    // The menu lists at most this many of each kind, so that the two id ranges never overlap.
    constexpr int maxListedFactoryPresets = PresetBar::lastFactoryItemId - PresetBar::firstFactoryItemId + 1;
    // With the header's ids this comes to 1000 factory entries and 999 user entries.
    constexpr int maxListedUserPresets = PresetBar::lastUserItemId - PresetBar::firstUserItemId + 1;

    // Whole pixels, halves away from zero.
    int roundToPixel (float value)
    {
        return (int) std::round (value);
    }

    // 1 -> "01", 12 -> "12", 100 -> "100".
    juce::String twoDigitNumber (juce::int64 number)
    {
        return juce::String (number).paddedLeft ('0', 2);
    }

    // Zero-based index to one-based tag: index 0 gives "F01", index 9 gives "F10".
    juce::String factoryTag (int index)
    {
        return "F" + twoDigitNumber ((juce::int64) index + 1);
    }

    // Takes the index among user presets, not the overall one: with 12 factory presets, overall
    // index 12 gives "U01".
    juce::String userTag (juce::int64 indexAmongUserPresets)
    {
        return "U" + twoDigitNumber (indexAmongUserPresets + 1);
    }

    // A labelled key's top stripe and caption colours, one of each for the enabled and the
    // disabled state.
    struct StampColours
    {
        juce::uint32 stripeEnabled, stripeDisabled, textEnabled, textDisabled;
    };

    // Stripes are given without alpha: the key's highlight state sets it.
    StampColours stampColoursFor (int kind)
    {
        // Keyed by StampButton::Kind; YES and NO look the same enabled or disabled, and an unknown
        // kind falls to the default entry.
        switch (kind)
        {
            case PresetBar::StampButton::save:
                return { 0x378add, 0x4a6070, 0xffeef4fb, 0xff4a6070 };
            case PresetBar::StampButton::remove:
                return { 0xe8c03d, 0x4a6070, 0xffe8c03d, 0xff4a6070 };
            case PresetBar::StampButton::yes:
                return { 0xe04848, 0xe04848, 0xffe04848, 0xffe04848 };
            case PresetBar::StampButton::no:
                return { 0x4a6070, 0x4a6070, 0xffeef4fb, 0xffeef4fb };
            default:
                return { 0x000000, 0x000000, 0xffeef4fb, 0xffeef4fb };
        }
    }
} // namespace

//==============================================================================
PresetBar::LcdDisplay::LcdDisplay (PresetBar& ownerToUse)
    : owner (ownerToUse)
{
}

// Hover only changes the outline's alpha in paint, so a repaint is needed for it to show at once.
void PresetBar::LcdDisplay::mouseEnter (const juce::MouseEvent&)
{
    hover = true;
    repaint();
}

void PresetBar::LcdDisplay::mouseExit (const juce::MouseEvent&)
{
    hover = false;
    repaint();
}

// Any press on the display opens the menu; the chosen item comes back later through
// deliverMenuResult.
void PresetBar::LcdDisplay::mouseDown (const juce::MouseEvent&)
{
    owner.showPresetMenu();
}

void PresetBar::LcdDisplay::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (BarColours::lcdBody);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 3.0f);

    // A display 4 pixels wide or less would give the inner shade line no width, so it is left out.
    if (w > 4.0f)
    {
        g.setColour (BarColours::lcdInnerShade);
        g.fillRect (2.0f, 1.0f, w - 4.0f, 1.0f);
    }

    g.setColour (ParvolundTheme::brandBlue.withAlpha (hover ? outlineAlphaHover : outlineAlphaNormal));
    // Stroked half a pixel in so that the 1-pixel line covers whole pixels; jmax keeps the size
    // from going negative on a tiny display.
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), 3.0f, 1.0f);

    // The tag takes the first 40 pixels, or the whole display when it is narrower.
    const auto tagWidth = juce::jmin (w, 40.0f);
    // Inset 4 on the left and 3 top and bottom: on a 28-pixel row the box is 32 x 22.
    const juce::Rectangle<float> tagBox (4.0f, 3.0f, juce::jmax (tagWidth - 8.0f, 0.0f), juce::jmax (h - 6.0f, 0.0f));

    g.setColour (BarColours::tagBox);
    g.fillRoundedRectangle (tagBox, 2.0f);

    g.setColour (ParvolundTheme::brandBlue);
    g.setFont (fontshim::withDefaultTypeface (10.5f));
    g.drawText (owner.getIndexTag(), tagBox.toNearestInt(), juce::Justification::centred, false);

    if (h > 8.0f)
    {
        g.setColour (BarColours::divider);
        // The divider sits 3 pixels right of the tag box, after truncation: with a 32-wide box it
        // is at x 39.
        g.fillRect ((float) ((int) (4.0f + tagBox.getWidth()) + 3), 4.0f, 1.0f, h - 8.0f);
    }

    // The name starts 16 pixels past the tag area and stops 8 short of the right edge: on a
    // 120-wide display, x 56 and width 56.
    const auto nameX = tagWidth + 16.0f;
    const auto nameWidth = juce::jmax (w - tagWidth - 24.0f, 0.0f);
    const auto name = owner.getDisplayName();
    const auto nameFont = ParvolundTheme::sansBoldFont (nameFontHeight);

    g.setColour (BarColours::lightText);
    g.setFont (nameFont);

    // The source is asked directly rather than lastModified, so a repaint from any cause shows the
    // edited state as it is now.
    if (! owner.source.isCurrentPresetModified())
    {
        g.drawText (name, juce::Rectangle<float> (nameX, 0.0f, nameWidth, h).toNearestInt(), juce::Justification::centredLeft, true);
        return;
    }

    // The edited mark needs 16 pixels: the name gives them up and the star follows its last glyph.
    const auto shortenedWidth = juce::jmax (nameWidth - 16.0f, 0.0f);
    g.drawText (name, juce::Rectangle<float> (nameX, 0.0f, shortenedWidth, h).toNearestInt(), juce::Justification::centredLeft, true);

    // The star sits 4 pixels after the name's glyphs but never past the shortened width: on the
    // 120-wide display a 30-pixel name puts it at 90, and a longer one caps it at 96.
    const auto starX = juce::jmin (nameX + shortenedWidth, nameX + nameFont.getStringWidthFloat (name) + 4.0f);
    g.setColour (ParvolundTheme::brandBlue);
    g.setFont (ParvolundTheme::sansBoldFont (18.0f));
    g.drawText ("*", juce::Rectangle<int> (roundToPixel (starX), 2, 16, (int) h), juce::Justification::centredLeft, false);
}

//==============================================================================
PresetBar::ChevronButton::ChevronButton (juce::String glyphToDraw)
    : juce::Button ({}),
      glyph (std::move (glyphToDraw))
{
}

void PresetBar::ChevronButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (BarColours::chevronUnderline.withAlpha ((juce::uint8) (highlighted ? 0xe6 : 0x8c)));

    if (w > 8.0f)
        g.fillRect (4.0f, h - 1.0f, w - 8.0f, 1.0f);

    // The colour is chosen in priority order: pressed, then hovered, then idle.
    if (down)
        g.setColour (ParvolundTheme::brandBlue);
    else if (highlighted)
        g.setColour (BarColours::lightText);
    else
        g.setColour (BarColours::slate);

    const auto cx = w / 2.0f;
    const auto cy = h / 2.0f;
    // Half the chevron's width and height.
    constexpr float dx = 2.4f;
    constexpr float dy = 4.0f;
    // Any glyph other than "<" draws a chevron whose tip points right.
    const auto tipToLeft = glyph == "<";
    const auto open = tipToLeft ? dx : -dx;

    juce::Path chevron;
    chevron.startNewSubPath (cx + open, cy - dy);
    chevron.lineTo (cx - open, cy);
    chevron.lineTo (cx + open, cy + dy);

    g.strokePath (chevron, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

//==============================================================================
PresetBar::StampButton::StampButton (juce::String textToDraw, int kindOfKey)
    : juce::Button ({}),
      text (std::move (textToDraw)),
      kind (kindOfKey)
{
}

void PresetBar::StampButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto enabled = isEnabled();
    const auto colours = stampColoursFor (kind);

    // A pressed key is lit from below.
    const auto top = down ? BarColours::keyDark : BarColours::keyLight;
    const auto bottom = down ? BarColours::keyLight : BarColours::keyDark;
    g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, h, false));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 2.5f);

    const auto stripe = juce::Colour (enabled ? colours.stripeEnabled : colours.stripeDisabled);
    g.setColour (stripe.withAlpha ((juce::uint8) (highlighted ? 0xff : 0xd9)));
    // The stripe is inset 1 pixel at each side, 3 pixels high or 2 while pressed, and never taller
    // than the key.
    g.fillRect (1.0f, 0.0f, juce::jmax (w - 2.0f, 0.0f), juce::jmin (h, down ? 2.0f : 3.0f));

    // Unlike the display's outline, the key's outline has no hover alpha; only the enabled state
    // dims it.
    g.setColour (ParvolundTheme::brandBlue.withAlpha (enabled ? outlineAlphaNormal : outlineAlphaDisabled));
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), 2.5f, 1.0f);

    g.setColour (juce::Colour (enabled ? colours.textEnabled : colours.textDisabled));
    g.setFont (ParvolundTheme::sansBoldFont (13.0f));
    g.drawText (text, juce::Rectangle<float> (0.0f, 0.0f, w, h), juce::Justification::centred, false);
}

//==============================================================================
PresetBar::MenuLook::MenuLook()
{
    // buildPresetMenu attaches this look to the menu, so these colours hold whatever look the
    // window around it uses.
    setColour (juce::PopupMenu::backgroundColourId, BarColours::menuBackground);
    setColour (juce::PopupMenu::textColourId, BarColours::lightText);
    setColour (juce::PopupMenu::headerTextColourId, ParvolundTheme::brandBlue);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, BarColours::menuHighlight);
    setColour (juce::PopupMenu::highlightedTextColourId, BarColours::lightText);
}

void PresetBar::MenuLook::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
    g.setColour (ParvolundTheme::brandBlue.withAlpha (outlineAlphaNormal));
    g.drawRect (0, 0, width, height, 1);
}

// A tinted band, then the header text inset 8 pixels on each side, with an ellipsis when it is too
// long.
void PresetBar::MenuLook::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area, const juce::String& text)
{
    g.setColour (BarColours::menuHeaderBand);
    g.fillRect (area);

    g.setColour (ParvolundTheme::brandBlue);
    g.setFont (fontshim::withDefaultTypeface (11.0f));
    g.drawText (text,
                juce::Rectangle<int> (area.getX() + 8, area.getY(), juce::jmax (area.getWidth() - 16, 0), area.getHeight()),
                juce::Justification::centredLeft,
                true);
}

// Menu items use the default typeface at 13, not the kit's sans font.
juce::Font PresetBar::MenuLook::getPopupMenuFont()
{
    return fontshim::withDefaultTypeface (13.0f);
}

//==============================================================================
PresetBar::PresetBar (PresetSource& presetSource)
    : source (presetSource),
      lcd (*this),
      prevButton ("<"),
      nextButton (">"),
      saveButton ("SAVE", StampButton::save),
      deleteButton ("DEL", StampButton::remove),
      yesButton ("YES", StampButton::yes),
      noButton ("NO", StampButton::no),
      nameEditor ({}, 0),
      confirmLabel ({}, {})
{
    // The bar paints nothing itself; it does not take clicks either, so only its children receive
    // them.
    setOpaque (false);
    setInterceptsMouseClicks (false, true);

    addAndMakeVisible (lcd);

    prevButton.onClick = [this]
    { stepPreset (-1); };
    addAndMakeVisible (prevButton);
    nextButton.onClick = [this]
    { stepPreset (1); };
    addAndMakeVisible (nextButton);

    // Whether the source keeps user presets is asked once: SAVE never changes afterwards.
    saveButton.onClick = [this]
    { showNameEditor(); };
    saveButton.setEnabled (source.supportsUserPresets());
    addAndMakeVisible (saveButton);

    deleteButton.onClick = [this]
    { askDeleteConfirmation(); };
    // DEL starts disabled; the refresh at the end of the constructor sets it for the current
    // preset.
    deleteButton.setEnabled (false);
    addAndMakeVisible (deleteButton);

    // YES deletes the current preset and then brings the normal row back.
    yesButton.onClick = [this]
    {
        source.deleteCurrentPreset();
        hideDeleteConfirmation();
    };
    // Added hidden: the question row shows only through askDeleteConfirmation.
    addChildComponent (yesButton);
    noButton.onClick = [this]
    { hideDeleteConfirmation(); };
    addChildComponent (noButton);

    nameEditor.setFont (ParvolundTheme::sansBoldFont (nameFontHeight));
    nameEditor.setColour (juce::TextEditor::backgroundColourId, BarColours::lcdBody);
    nameEditor.setColour (juce::TextEditor::textColourId, BarColours::lightText);
    nameEditor.setColour (juce::TextEditor::outlineColourId, BarColours::editorOutline);
    nameEditor.setColour (juce::TextEditor::focusedOutlineColourId, ParvolundTheme::brandBlue);
    nameEditor.setColour (juce::TextEditor::highlightColourId, BarColours::editorHighlight);
    nameEditor.setIndents (8, 4);

    // The editor delivers these keys and its focus loss later, through the message queue.
    const juce::Component::SafePointer<PresetBar> safeThis (this);
    nameEditor.onReturnKey = [safeThis]
    {
        if (safeThis != nullptr)
            safeThis->commitNameEditor();
    };
    nameEditor.onEscapeKey = [safeThis]
    {
        if (safeThis != nullptr)
            safeThis->hideNameEditor();
    };
    // Clicking elsewhere cancels like Escape: the typed name is dropped, not saved.
    nameEditor.onFocusLost = [safeThis]
    {
        if (safeThis != nullptr)
            safeThis->hideNameEditor();
    };
    // Hidden until SAVE is pressed; resized gives it the display's place.
    addChildComponent (nameEditor);

    confirmLabel.setFont (ParvolundTheme::sansBoldFont (nameFontHeight));
    confirmLabel.setColour (juce::Label::textColourId, BarColours::warningRed);
    confirmLabel.setJustificationType (juce::Justification::centredLeft);
    addChildComponent (confirmLabel);

    // A host restoring the plug-in's state makes the source fire on the host's thread; the bar
    // may only be touched on the message thread, and may be gone by the time the call arrives.
    source.onChange = [this, safeThis]
    {
        // On the message thread the refresh runs at once, inside the source's own call.
        if (juce::MessageManager::existsAndIsCurrentThread())
        {
            refresh();
            return;
        }

        const auto refreshIfStillThere = [safeThis]
        {
            if (safeThis != nullptr)
                safeThis->refresh();
        };
        // The SafePointer is checked when the posted call runs, so a bar deleted in the meantime
        // is skipped.
        juce::MessageManager::callAsync (refreshIfStillThere);
    };

    // Sets DEL for the preset that is current now; the timer then keeps the edited mark current.
    refresh();
    startTimer (pollIntervalMs);
}

PresetBar::~PresetBar()
{
    // Neither the timer nor the source may call into the bar once its destruction has begun; calls
    // already posted find the SafePointer null when they run.
    stopTimer();
    source.onChange = nullptr;
    fileChooser.reset();
}

// Left empty: the bar is not opaque and its children paint themselves.
void PresetBar::paint (juce::Graphics&)
{
}

void PresetBar::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    // A tall bar centres a row of 28 pixels; a low one gives the row its whole height.
    const auto tall = h >= tallRowHeight + 9;
    const auto top = tall ? (h - tallRowHeight) / 2 : 0;
    const auto rowHeight = tall ? tallRowHeight : h;

    // The group is right-aligned; the display takes half of what the fixed parts leave.
    const auto d = juce::jmax ((w - fixedRowWidth) / 2, minimumDisplayWidth);
    const auto x0 = w - (d + fixedRowWidth);

    // Each key is 6 pixels after the one before it: the display at 28, next at d+34, SAVE at d+62
    // and DEL at d+118, so DEL ends at the bar's right edge.
    prevButton.setBounds (x0, top, 22, rowHeight);
    lcd.setBounds (x0 + 28, top, d, rowHeight);
    // The editor takes the display's place, 1 pixel in at top and bottom.
    nameEditor.setBounds (x0 + 28, top + 1, d, rowHeight - 2);
    nextButton.setBounds (x0 + d + 34, top, 22, rowHeight);
    saveButton.setBounds (x0 + d + 62, top, 50, rowHeight);
    deleteButton.setBounds (x0 + d + 118, top, 50, rowHeight);
    // The question covers the chevrons, the display and the next key, up to SAVE's left edge.
    confirmLabel.setBounds (x0, top, d + 62, rowHeight);
    // YES and NO are placed from the bar's right edge, not from x0.
    yesButton.setBounds (w - 100, top, 50, rowHeight);
    noButton.setBounds (w - 44, top, 50, rowHeight);
}

void PresetBar::timerCallback()
{
    const auto modified = source.isCurrentPresetModified();

    // Comparing with the last tick avoids a repaint every 125 ms when nothing has changed.
    if (modified == lastModified)
        return;

    lastModified = modified;
    lcd.repaint();
}

void PresetBar::refresh()
{
    // DEL is enabled only when the source keeps user presets and the current preset is not a
    // factory one; with no current preset (index -1) it is enabled.
    deleteButton.setEnabled (source.supportsUserPresets() && ! isCurrentFactoryPreset());
    lcd.repaint();
}

void PresetBar::stepPreset (int direction)
{
    if (direction < 0)
        source.loadPreviousPreset();
    else
        source.loadNextPreset();
}

juce::String PresetBar::getDisplayName() const
{
    const auto name = source.getCurrentPresetName();
    return name.isEmpty() ? juce::String ("(no preset)") : name;
}

juce::String PresetBar::getIndexTag() const
{
    const auto index = source.getCurrentPresetIndex();
    const auto factoryCount = source.getNumFactoryPresets();

    // A negative index means there is no current preset.
    if (index < 0)
        return "---";

    if (index < factoryCount)
        return factoryTag (index);

    // Subtracted in 64 bits; userTag numbers the user presets from 1.
    return userTag ((juce::int64) index - factoryCount);
}

bool PresetBar::isCurrentFactoryPreset() const
{
    const auto index = source.getCurrentPresetIndex();
    return index >= 0 && index < source.getNumFactoryPresets();
}

//==============================================================================
void PresetBar::showNameEditor()
{
    lcd.setVisible (false);
    // Starts empty each time; the display is hidden so that the editor alone fills its place.
    nameEditor.setText ({}, false);
    nameEditor.setVisible (true);
    // With focus, Return, Escape and a later loss of focus reach the editor's callbacks.
    nameEditor.grabKeyboardFocus();
}

void PresetBar::hideNameEditor()
{
    nameEditor.setVisible (false);
    lcd.setVisible (true);
}

void PresetBar::commitNameEditor()
{
    // Trimmed, so a name of only spaces saves nothing, but the editor still closes.
    const auto name = nameEditor.getText().trim();
    nameEditor.setVisible (false);
    lcd.setVisible (true);

    // The source fires onChange after saving, which refreshes the bar.
    if (name.isNotEmpty())
        source.saveUserPreset (name);
}

void PresetBar::askDeleteConfirmation()
{
    // Factory presets are never offered for deletion, even if DEL was still enabled.
    if (isCurrentFactoryPreset())
        return;

    confirmLabel.setText (deleteQuestionBefore + getDisplayName() + deleteQuestionAfter, juce::dontSendNotification);

    // Both rows cover the same strip, so the normal row is hidden before the question shows.
    for (auto* child : normalRow())
        child->setVisible (false);

    for (auto* child : confirmationRow())
        child->setVisible (true);
}

void PresetBar::hideDeleteConfirmation()
{
    // The display comes back but the name editor does not; DEL keeps the state that refresh last
    // gave it.
    for (auto* child : confirmationRow())
        child->setVisible (false);

    for (auto* child : normalRow())
        child->setVisible (true);
}

std::array<juce::Component*, 5> PresetBar::normalRow()
{
    return { &prevButton, &lcd, &nextButton, &saveButton, &deleteButton };
}

std::array<juce::Component*, 3> PresetBar::confirmationRow()
{
    return { &confirmLabel, &yesButton, &noButton };
}

//==============================================================================
void PresetBar::showPresetMenu()
{
    // The SafePointer lets the menu's later callback skip a bar deleted while the menu was open.
    buildPresetMenu().showMenuAsync (getPresetMenuOptions(),
                                     [safeThis = juce::Component::SafePointer<PresetBar> (this)] (int itemId)
                                     { deliverMenuResult (safeThis, itemId); });
}

juce::PopupMenu PresetBar::buildPresetMenu()
{
    juce::PopupMenu menu;
    // The menu only points at the look, which is a member and so lives as long as the bar.
    menu.setLookAndFeel (&menuLook);

    const auto factoryCount = source.getNumFactoryPresets();
    // At most 1000 factory presets are listed; any beyond them cannot be reached from the menu.
    const auto listedFactory = juce::jmin (factoryCount, maxListedFactoryPresets);

    menu.addSectionHeader ("FACTORY");

    for (int i = 0; i < listedFactory; ++i)
    {
        const auto text = factoryTag (i) + "  " + source.getPresetName (i);
        // Ids are firstFactoryItemId plus the index, so index 0 is id 1; the current preset gets a
        // tick.
        menu.addItem (firstFactoryItemId + i, text, true, source.getCurrentPresetIndex() == i);
    }

    // Counted in 64 bits; there is no USER section when the source has no presets beyond the
    // factory ones.
    const auto userCount = (juce::int64) source.getNumPresets() - factoryCount;

    if (userCount > 0)
    {
        const auto listedUser = (int) juce::jmin (userCount, (juce::int64) maxListedUserPresets);

        menu.addSeparator();
        menu.addSectionHeader ("USER");

        for (int d = 0; d < listedUser; ++d)
        {
            const auto index = factoryCount + d;
            const auto text = userTag (d) + "  " + source.getPresetName (index);
            // The first user preset, at overall index factoryCount, gets id 1001.
            menu.addItem (firstUserItemId + d, text, true, source.getCurrentPresetIndex() == index);
        }
    }

    if (source.supportsFileImportExport())
    {
        menu.addSeparator();
        menu.addItem (exportItemId, "Export current...", true, false);
        menu.addItem (importItemId, "Import...", true, false);
    }

    return menu;
}

juce::PopupMenu::Options PresetBar::getPresetMenuOptions()
{
    // Opens at the display, at least as wide as it, with rows 22 pixels high.
    return juce::PopupMenu::Options()
        .withTargetComponent (&lcd)
        .withMinimumWidth (lcd.getWidth())
        .withStandardItemHeight (22);
}

void PresetBar::handleMenuResult (int itemId)
{
    // The 0 of a dismissed menu falls in no range and does nothing.
    if (itemId >= firstFactoryItemId && itemId <= lastFactoryItemId)
    {
        source.loadPreset (itemId - firstFactoryItemId);
    }
    else if (itemId >= firstUserItemId && itemId <= lastUserItemId)
    {
        // Back to an overall index: with 12 factory presets, id 1003 loads index 14; it is summed
        // in 64 bits and checked against int's maximum before the cast.
        const auto index = (juce::int64) source.getNumFactoryPresets() + itemId - firstUserItemId;

        if (index <= std::numeric_limits<int>::max())
            source.loadPreset ((int) index);
    }
    else if (itemId == exportItemId)
    {
        exportCurrentPreset();
    }
    else if (itemId == importItemId)
    {
        importPresetFile();
    }
}

juce::File PresetBar::getExportStartFile() const
{
    // The name is made legal as a file name; an empty result falls back to "preset".
    const auto fileName = juce::File::createLegalFileName (source.getCurrentPresetName());
    const auto folder = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    return folder.getChildFile (fileName.isEmpty() ? juce::String ("preset") : fileName);
}

void PresetBar::exportCurrentPreset()
{
    const auto start = getExportStartFile();
    const auto wildcard = source.getPresetFileWildcard();

    // Kept as a member so that the chooser lives while its dialog is open; a new export or import
    // replaces it.
    fileChooser = std::make_unique<juce::FileChooser> ("Export preset", start, wildcard);
    fileChooser->launchAsync (exportChooserFlags,
                              [safeThis = juce::Component::SafePointer<PresetBar> (this)] (const juce::FileChooser& chooser)
                              { deliverExportChoice (safeThis, chooser.getResult()); });
}

void PresetBar::importPresetFile()
{
    const auto wildcard = source.getPresetFileWildcard();
    const auto folder = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);

    fileChooser = std::make_unique<juce::FileChooser> ("Import preset", folder, wildcard);
    fileChooser->launchAsync (importChooserFlags,
                              [safeThis = juce::Component::SafePointer<PresetBar> (this)] (const juce::FileChooser& chooser)
                              { deliverImportChoice (safeThis, chooser.getResult()); });
}

void PresetBar::deliverMenuResult (juce::Component::SafePointer<PresetBar> bar, int itemId)
{
    // The menu may close after the bar is gone, so the bar is reached only through the checked
    // SafePointer.
    if (bar != nullptr)
        bar->handleMenuResult (itemId);
}

void PresetBar::deliverExportChoice (juce::Component::SafePointer<PresetBar> bar, const juce::File& file)
{
    // An empty path means the dialog was cancelled.
    if (bar == nullptr || file.getFullPathName().isEmpty())
        return;

    bar->source.exportPresetToFile (file);
}

void PresetBar::deliverImportChoice (juce::Component::SafePointer<PresetBar> bar, const juce::File& file)
{
    // Cancelling gives a file that fails existsAsFile, so only an existing file is imported.
    if (bar == nullptr || ! file.existsAsFile())
        return;

    // The bar refreshes itself only when the source reports that the import succeeded.
    if (bar->source.importPresetFromFile (file))
        bar->refresh();
}
} // namespace parvolund
