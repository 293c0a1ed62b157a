/*
 * Paints the panel's LED toggle button: the shared button body, a round LED near the left edge and
 * a bold label, optionally followed by a sub-label in a sans font. The button counts as lit only
 * when it is both enabled and toggled on, and that one flag picks the body colours, whether the
 * LED glows lime and how bright the text is. The sub-label is placed right after the label's
 * measured width, so the two read as one line.
 */
#include "editor/ButtonBody.h"
#include "editor/GloamspirePanel.h"
#include "editor/PanelColours.h"
#include "kit/ParvolundTheme.h"

#include <algorithm>

namespace
{
// The body's gradient while lit; unlit, the body uses ButtonBody's plain colours.
const juce::Colour litTop { 0xff34402a };
const juce::Colour litBottom { 0xff1e2618 };

const juce::Colour unlitDot { 0xff1b2026 };
// Alpha of the wider halo drawn behind a lit LED.
constexpr juce::uint8 glowAlpha = 64;

const juce::Colour litText { 0xfff0f0f0 };
const juce::Colour unlitText { 0xffacb4bf };

constexpr float textHeight = 12.0f;

// The LED sits on a centre 12.5 px from the left; the label starts right of it.
constexpr float ledCentreX = 12.5f;
constexpr float dotRadius = 5.0f;
constexpr float glowRadius = 9.0f;
constexpr float labelLeft = 24.5f;
} // namespace

GloamspirePanel::LedButton::LedButton (const juce::String& buttonName, juce::String labelText, juce::String subLabelText)
    : juce::Button (buttonName),
      label (std::move (labelText)),
      subLabel (std::move (subLabelText))
{
}

GloamspirePanel::LedButton::~LedButton() = default;

void GloamspirePanel::LedButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // Width and height less one, matching the half-pixel inset used for the centre and right edge
    // below; clamped at zero so a zero-sized button gives no negative extent.
    const auto innerWidth = static_cast<float> (std::max (getWidth() - 1, 0));
    const auto innerHeight = static_cast<float> (std::max (getHeight() - 1, 0));
    const auto enabled = isEnabled();

    // A disabled button is drawn unlit whatever its toggle state.
    const auto lit = enabled && getToggleState();

    ButtonBody::draw (g,
                      getWidth(),
                      getHeight(),
                      lit ? litTop : ButtonBody::plainTop,
                      lit ? litBottom : ButtonBody::plainBottom,
                      ButtonBody::plainOutline,
                      enabled,
                      shouldDrawButtonAsHighlighted,
                      shouldDrawButtonAsDown);

    // Middle of the inset area; for a 28 px tall button, 27 * 0.5 + 0.5 = 14.
    const auto centreY = innerHeight * 0.5f + 0.5f;

    if (lit)
    {
        // The halo goes down first so the solid dot drawn next covers its middle.
        g.setColour (PanelColours::lime.withAlpha (glowAlpha));
        g.fillEllipse (ledCentreX - glowRadius, centreY - glowRadius, 2.0f * glowRadius, 2.0f * glowRadius);
        g.setColour (PanelColours::lime);
    }
    else
    {
        g.setColour (unlitDot);
    }

    g.fillEllipse (ledCentreX - dotRadius, centreY - dotRadius, 2.0f * dotRadius, 2.0f * dotRadius);

    // Disabled text is dim whatever the toggle; enabled text is brighter when lit.
    g.setColour (! enabled ? PanelColours::dimText : (lit ? litText : unlitText));

    const auto labelFont = ParvolundTheme::monoBoldFont (textHeight);
    g.setFont (labelFont);

    const auto right = innerWidth + 0.5f;

    // Without a sub-label the label takes the whole width right of the LED.
    if (subLabel.isEmpty())
    {
        g.drawText (label, juce::Rectangle<float> (labelLeft, 0.5f, right - labelLeft, innerHeight), juce::Justification::centredLeft, false);
        return;
    }

    // Measured with a trailing space, so a space's width separates label and sub-label; the label
    // box gets 2 px of slack on top of that.
    const auto labelWidth = labelFont.getStringWidthFloat (label + " ");
    g.drawText (label, juce::Rectangle<float> (labelLeft, 0.5f, labelWidth + 2.0f, innerHeight), juce::Justification::centredLeft, false);

    // The sub-label's box starts where the measured label ends and runs to the right edge.
    g.setFont (ParvolundTheme::sansFont (textHeight));
    g.drawText (subLabel,
                juce::Rectangle<float> (labelLeft + labelWidth, 0.5f, right - labelLeft - labelWidth, innerHeight),
                juce::Justification::centredLeft,
                false);
}
