/*
 * Draws a rotary slider as a filled body, a track arc, a value arc with a dot, an optional marker
 * tick and centred value text, and opens a text field over it for typing a value. getValueText
 * formats the value by valueFormat unless valueTextFunction is set. A double click creates the
 * field in the parent and registers a desktop-wide click listener. finishInlineEdit then closes
 * the edit: Return, focus loss or a click outside commit, Escape discards. It removes the field
 * and deletes it later through the message queue. If the knob is destroyed while the field is
 * open, the destructor tears the field down itself.
 */
#include "kit/ParvolundKnob.h"

#include "kit/FontShim.h"
#include "kit/ParvolundTheme.h"

#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

namespace
{
// Indexed by accentKind. getAccentColour falls back to the first entry for an index outside the
// table.
const juce::Colour accentPalette[] = {
    juce::Colour (0xffc5f536), // lime
    juce::Colour (0xfff5a623), // amber
    ParvolundTheme::brandCyan,
    juce::Colour (0xff94a3b8), // slate
    ParvolundTheme::brandViolet,
    juce::Colour (0xff2dd4bf), // teal
    juce::Colour (0xff4a6070), // muted
};

// Nine entries, so noteDivisionIndex clamps to 0..8. For example, a value of 3 shows "1/4".
const char* const noteDivisions[] = { "1/1", "1/2", "1/4D", "1/4", "1/8D", "1/8", "1/8T", "1/16", "1/16T" };

const juce::Colour bodyColour { 0xff1e1e28 };
const juce::Colour bodyOutlineColour { 0xf228283a };
const juce::Colour trackColour { 0xe628283a };
const juce::Colour valueTextColour { 0xccffffff };

// The inline field's own colours.
const juce::Colour fieldBackground { 0xff1e1e28 };
const juce::Colour fieldText { 0xe6ffffff };
const juce::Colour fieldOutline { 0xff3a3a50 };

// pointOnCircle subtracts this, so angle 0 lies straight above the centre and angles grow
// clockwise on screen. At angle 0 the point is (cx, cy - radius).
constexpr float halfPi = 1.5707964f;

// Whole numbers round halves away from zero.
double roundHalfAway (double v) { return std::round (v); }

// Magnitudes below 9e18 fit in int64, so the cast is defined. Larger ones are formatted as a
// double with no decimals.
juce::String wholeNumberText (double rounded)
{
    // Beyond 64 bits no value of a knob is meaningful; keep the text finite and defined.
    if (std::abs (rounded) < 9.0e18)
        return juce::String (static_cast<juce::int64> (rounded));

    return juce::String (rounded, 0);
}

// The number shown for a value that needs no unit: whole when it is within 0.05 of one.
juce::String plainNumberText (double v)
{
    const auto rounded = roundHalfAway (v);

    // For example, 2.96 rounds to 3 (0.04 off) and shows "3", while 2.94 is 0.06 off and shows
    // "2.9".
    if (std::abs (v - rounded) < 0.05)
        return wholeNumberText (rounded);

    return juce::String (v, 1);
}

int noteDivisionIndex (double v)
{
    const auto rounded = roundHalfAway (v);

    // A negative value, and one too large for an int, show the first entry.
    if (! (rounded >= 0.0) || rounded > static_cast<double> (std::numeric_limits<int>::max()))
        return 0;

    // For example, 4.6 rounds to 5 and shows "1/8". Anything from 8 up shows "1/16T", and NaN
    // fails the test above and shows "1/1".
    return juce::jmin (static_cast<int> (rounded), 8);
}

double clampToRange (double value, const juce::Range<double>& range)
{
    // A NaN value fails the first comparison. finishInlineEdit checks the clamped result for NaN.
    return value < range.getStart() ? range.getStart() : juce::jmin (value, range.getEnd());
}

// The angle of a value on the slider's rotary arc.
float angleOnRotary (juce::Slider& slider, double value)
{
    const auto rotary = slider.getRotaryParameters();
    // The proportion comes from the slider, so any skew of the range is applied before the linear
    // map onto the arc.
    const auto proportion = static_cast<float> (slider.valueToProportionOfLength (value));
    // For example, with the arc from 1.25 pi to 2.75 pi, a proportion of 0.5 gives 2 pi, which is
    // straight up.
    return rotary.startAngleRadians + proportion * (rotary.endAngleRadians - rotary.startAngleRadians);
}

juce::Point<float> pointOnCircle (float cx, float cy, float radius, float angle)
{
    return { cx + std::cos (angle - halfPi) * radius, cy + std::sin (angle - halfPi) * radius };
}
} // namespace

void ParvolundKnob::GlobalClickListener::mouseDown (const juce::MouseEvent& event)
{
    // Both pointers are set only while an edit is open and are cleared by finishInlineEdit.
    if (owner == nullptr || editor == nullptr)
        return;

    // A click on the field or on anything inside it keeps the edit open. Every other click
    // commits.
    for (auto* component = event.eventComponent; component != nullptr; component = component->getParentComponent())
        if (component == editor)
            return;

    owner->finishInlineEdit (true);
}

ParvolundKnob::ParvolundKnob (int accentKindToUse)
    : accentKind (accentKindToUse)
{
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    // No built-in text box: paint draws the value text itself.
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);

    // From half past seven round the top to half past four, the gap at the bottom.
    const auto pi = juce::MathConstants<float>::pi;
    setRotaryParameters (pi * 1.25f, pi * 2.75f, true);
}

ParvolundKnob::~ParvolundKnob()
{
    if (! editing)
        return;

    // The desktop holds the address of this member listener, so it has to be unregistered before
    // the knob goes.
    juce::Desktop::getInstance().removeGlobalMouseListener (&clickListener);

    // The field would otherwise stay behind in the parent, owned by no one. It is open, so none of
    // its own callbacks is running.
    if (auto* field = std::exchange (inlineEditor, nullptr))
    {
        field->onReturnKey = nullptr;
        field->onEscapeKey = nullptr;
        field->onFocusLost = nullptr;

        if (auto* parent = field->getParentComponent())
            parent->removeChildComponent (field);

        delete field;
    }
}

juce::Colour ParvolundKnob::getAccentColour() const
{
    // An alpha of 0 marks the custom accent as unset.
    if (customAccent.getAlpha() > 0)
        return customAccent;

    const bool inPalette = accentKind >= 0 && accentKind < static_cast<int> (std::size (accentPalette));
    return accentPalette[inPalette ? accentKind : 0];
}

juce::String ParvolundKnob::getValueText() const
{
    const auto v = getValue();

    // A value text function takes precedence over every format.
    if (valueTextFunction)
        return valueTextFunction (v);

    switch (valueFormat)
    {
        case ValueFormat::automatic:
            return plainNumberText (v);

        case ValueFormat::milliseconds:
            // For example, 12.5 rounds away from zero and shows "13 ms".
            return wholeNumberText (roundHalfAway (v)) + " ms";

        case ValueFormat::percent:
            return wholeNumberText (roundHalfAway (v)) + " %";

        case ValueFormat::decibels:
            // Only positive values get a "+". Negative values carry their own minus, and 0 shows
            // "0.0 dB".
            return (v > 0.0 ? "+" : "") + juce::String (v, 1) + " dB";

        case ValueFormat::hertz:
            // For example, 440.4 shows "440 Hz" and 2.5 shows "2.50 Hz".
            if (v >= 10.0)
                return wholeNumberText (roundHalfAway (v)) + " Hz";

            return juce::String (v, 2) + " Hz";

        case ValueFormat::twoDecimals:
            return juce::String (v, 2);

        case ValueFormat::noteDivision:
            return noteDivisions[noteDivisionIndex (v)];

        case ValueFormat::rangePercent:
        {
            const auto minimum = getMinimum();
            const auto span = getMaximum() - minimum;

            // For example, on the range 20..200 a value of 110 gives 90 / 180 * 100 = 50, shown as
            // "50%". A range narrower than 1e-9 shows "0%".
            if (span > 1e-9)
                return wholeNumberText (roundHalfAway ((v - minimum) / span * 100.0)) + "%";

            return "0%";
        }

        case ValueFormat::bipolarPercent:
        {
            const auto minimum = getMinimum();
            const auto maximum = getMaximum();
            double p = 0.0;

            // Each side is scaled by its own end. On -12..24, a value of 6 gives "+25%" and -6
            // gives "-50%".
            if (v >= 0.0 && maximum > 1e-9)
                p = v / maximum * 100.0;
            else if (v < 0.0 && minimum < -1e-9)
                p = v / std::abs (minimum) * 100.0;

            const auto k = roundHalfAway (p);
            // The plus appears only from 1 up, so a p below 0.5 shows "0%".
            return (k >= 1.0 ? "+" : "") + wholeNumberText (k) + "%";
        }

        default:
            return juce::String (v, 1);
    }
}

float ParvolundKnob::angleOfValue (double value)
{
    // Clamping keeps an out-of-range value, such as the marker, on the drawn arc.
    return angleOnRotary (*this, clampToRange (value, getRange()));
}

float ParvolundKnob::arcOriginAngle()
{
    // In automatic mode, a range that starts below zero grows its arc from zero's angle. For
    // -12..12, that angle is straight up.
    const bool fromZero = arcOrigin == ArcOrigin::fromZero
                          || (arcOrigin == ArcOrigin::automatic && getRange().getStart() < 0.0);
    return fromZero ? angleOnRotary (*this, 0.0) : getRotaryParameters().startAngleRadians;
}

juce::Font ParvolundKnob::getValueFont (float height)
{
    // The mono font is used only when the theme has a mono typeface loaded.
    if (ParvolundTheme::detail::monoTypeface() != nullptr)
        return ParvolundTheme::monoFont (height);

    return fontshim::withDefaultTypeface (height);
}

void ParvolundKnob::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());

    // Inset 3 pixels from the smaller side. Below a radius of 5, nothing is drawn.
    const auto r = juce::jmin (w, h) * 0.5f - 3.0f;

    if (r < 5.0f)
        return;

    const auto cx = w * 0.5f;
    const auto cy = h * 0.5f;
    const auto rotary = getRotaryParameters();
    const auto start = rotary.startAngleRadians;
    const auto end = rotary.endAngleRadians;
    const auto a = angleOfValue (getValue());
    const auto accent = getAccentColour();

    g.setColour (bodyColour);
    g.fillEllipse (cx - r, cy - r, r * 2.0f, r * 2.0f);
    g.setColour (bodyOutlineColour);
    g.drawEllipse (cx - r, cy - r, r * 2.0f, r * 2.0f, 1.0f);

    // Stroke width is 0.11 of the radius, kept within 1.5..2.5 pixels. At r = 20 it is 2.2.
    const auto s = juce::jlimit (1.5f, 2.5f, r * 0.11f);
    const auto arcRadius = juce::jmax (r - 3.5f - s * 0.5f, 4.0f);
    const juce::PathStrokeType stroke (s, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    juce::Path track;
    track.addCentredArc (cx, cy, arcRadius, arcRadius, 0.0f, start, end, true);
    g.setColour (trackColour);
    g.strokePath (track, stroke);

    const auto origin = arcOriginAngle();

    juce::Path valueArc;
    // The angles are ordered, so the arc draws whether the value lies before or after its origin.
    valueArc.addCentredArc (cx, cy, arcRadius, arcRadius, 0.0f, juce::jmin (a, origin), juce::jmax (a, origin), true);
    g.setColour (accent);
    g.strokePath (valueArc, stroke);

    // Dot diameter is 2.2 strokes, kept within 3..5 pixels. It is filled in the accent colour
    // still set above.
    const auto d = juce::jlimit (3.0f, 5.0f, s * 2.2f);
    const auto dot = pointOnCircle (cx, cy, arcRadius, a);
    g.fillEllipse (dot.x - d * 0.5f, dot.y - d * 0.5f, d, d);

    if (showMarker)
    {
        const auto m = angleOfValue (markerValue);
        const auto colour = markerColour.getAlpha() > 0 ? markerColour : accent;
        const auto inner = pointOnCircle (cx, cy, arcRadius - 1.1f * s, m);
        const auto outer = pointOnCircle (cx, cy, arcRadius + 1.1f * s, m);

        // 140 of 255, so the marker is partly transparent.
        g.setColour (colour.withAlpha (static_cast<juce::uint8> (140)));
        g.drawLine (inner.x, inner.y, outer.x, outer.y, juce::jmax (s * 0.6f, 1.0f));
    }

    // Text is never smaller than 10. This holds even when valueTextHeight is smaller.
    const auto textHeight = r * 0.62f < 10.0f ? 10.0f : juce::jmin (valueTextHeight, r * 0.62f);
    const auto boxWidth = static_cast<int> (r * 1.75f);
    const auto boxHeight = static_cast<int> (r * 0.95f);
    const auto boxX = static_cast<int> (cx - static_cast<float> (boxWidth) * 0.5f);
    const auto boxY = static_cast<int> (cy - static_cast<float> (boxHeight) * 0.5f);

    g.setFont (getValueFont (textHeight));
    g.setColour (valueTextColour);
    // One line, squeezed horizontally down to 60 % before the text is cut.
    g.drawFittedText (getValueText(), boxX, boxY, boxWidth, boxHeight, juce::Justification::centred, 1, 0.6f);
}

void ParvolundKnob::mouseDoubleClick (const juce::MouseEvent&)
{
    auto* parent = getParentComponent();

    // A second double click while editing does nothing. A knob with no parent cannot host the
    // field.
    if (editing || ! isEnabled() || parent == nullptr)
        return;

    editing = true;

    // Owned through inlineEditor, not by the parent. It is deleted by finishInlineEdit's posted
    // call or by the destructor.
    auto* field = new juce::TextEditor (juce::String(), 0);
    inlineEditor = field;

    // The raw number, as the user would type it: no unit and no sign prefix.
    field->setText (plainNumberText (getValue()), false);
    field->selectAll();

    field->applyFontToAllText (getValueFont (12.0f));
    field->setJustification (juce::Justification::centred);

    field->setColour (juce::TextEditor::backgroundColourId, fieldBackground);
    field->setColour (juce::TextEditor::textColourId, fieldText);
    field->applyColourToAllText (fieldText);
    field->setColour (juce::TextEditor::outlineColourId, fieldOutline);
    field->setColour (juce::TextEditor::focusedOutlineColourId, getAccentColour());
    field->setColour (juce::TextEditor::highlightColourId, fieldOutline);

    const auto bounds = getBoundsInParent();
    // At least 54 by 20 pixels, centred on the knob in the parent's coordinates.
    const auto fieldWidth = juce::jmax (bounds.getWidth(), 54);
    constexpr int fieldHeight = 20;
    field->setBounds (bounds.getX() + bounds.getWidth() / 2 - fieldWidth / 2,
                      bounds.getY() + bounds.getHeight() / 2 - fieldHeight / 2,
                      fieldWidth,
                      fieldHeight);

    parent->addAndMakeVisible (field);
    field->grabKeyboardFocus();

    clickListener.owner = this;
    clickListener.editor = field;
    // Registered last, once the field exists, because mouseDown compares clicks against
    // clickListener.editor.
    juce::Desktop::getInstance().addGlobalMouseListener (&clickListener);

    // The field reports keys and focus through posted messages: by the time one arrives the knob
    // may be gone, or the edit already closed.
    juce::Component::SafePointer<ParvolundKnob> safeThis (this);

    field->onReturnKey = [safeThis]
    {
        if (auto* knob = safeThis.getComponent())
            knob->finishInlineEdit (true);
    };

    field->onEscapeKey = [safeThis]
    {
        if (auto* knob = safeThis.getComponent())
            knob->finishInlineEdit (false);
    };

    field->onFocusLost = [safeThis]
    {
        if (auto* knob = safeThis.getComponent())
            knob->finishInlineEdit (true);
    };
}

void ParvolundKnob::finishInlineEdit (bool commit)
{
    // Return, focus loss and an outside click can all arrive for one edit; only the first one
    // acts.
    if (! editing)
        return;

    editing = false;
    juce::Desktop::getInstance().removeGlobalMouseListener (&clickListener);

    auto* field = std::exchange (inlineEditor, nullptr);
    clickListener.owner = nullptr;
    clickListener.editor = nullptr;

    // The field may already be gone: the destructor can exchange it out first.
    if (field == nullptr)
        return;

    // This may run inside one of these very callbacks: nothing below touches their captures, and
    // nothing the field reports from now on (it loses the focus when removed) reaches the knob.
    field->onReturnKey = nullptr;
    field->onEscapeKey = nullptr;
    field->onFocusLost = nullptr;

    if (commit)
    {
        const auto typed = field->getText().getDoubleValue();
        // A typed value outside the range is clamped. For example, 150 on 0..100 becomes 100.
        const auto clamped = clampToRange (typed, getRange());

        // "nan" reads as not-a-number, which no slider value may be: the value stays as it was.
        if (! std::isnan (clamped))
            setValue (clamped, juce::sendNotificationAsync);
    }

    if (auto* parent = field->getParentComponent())
        parent->removeChildComponent (field);

    // Never deleted here: this can be running inside the field's own message handler.
    juce::Component::SafePointer<juce::TextEditor> safeField (field);
    // If the field is destroyed first, the SafePointer yields null and the delete does nothing.
    juce::MessageManager::callAsync ([safeField]
                                     { delete safeField.getComponent(); });
}
