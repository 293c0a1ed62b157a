/*
 * Paints one scene-selection button in its selected, plain or disabled look, with an optional PRO
 * badge in the corner. setSelected holds the selection state, and paintButton combines it with
 * isEnabled() so a disabled button never looks selected. ButtonBody::draw paints the body first,
 * then the title and subtitle go on top, then the badge if badgeBounds has an area.
 */
#include "editor/ButtonBody.h"
#include "editor/GloamspirePanel.h"
#include "editor/PanelColours.h"
#include "kit/ParvolundTheme.h"

#include <algorithm>

namespace
{
const juce::Colour selectedTop { 0xff1f3d44 };
const juce::Colour selectedBottom { 0xff14262b };
constexpr juce::uint8 selectedOutlineAlpha = 230;

const juce::Colour selectedTitle { 0xfff0f0f0 };
const juce::Colour selectedSubtitle { 0xffd8f6fa };
const juce::Colour plainTitle { 0xffacb4bf };

const juce::Colour badgeText { 0xffc4b5fd };
constexpr juce::uint8 badgeFillAlpha = 38;
constexpr float badgeCornerSize = 3.0f;

constexpr float textHeight = 12.0f;
} // namespace

// The title and subtitle are taken by value and moved into the members, so a caller passing
// temporaries gives up their contents.
GloamspirePanel::SceneButton::SceneButton (const juce::String& buttonName, juce::String titleText, juce::String subtitleText)
    : juce::Button (buttonName),
      title (std::move (titleText)),
      subtitle (std::move (subtitleText))
{
}

GloamspirePanel::SceneButton::~SceneButton() = default;

void GloamspirePanel::SceneButton::setSelected (bool shouldBeSelected)
{
    // Returns early when nothing changes, so calling it with the same state on every update causes
    // no repaint.
    if (shouldBeSelected == selected)
        return;

    selected = shouldBeSelected;
    repaint();
}

void GloamspirePanel::SceneButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // One pixel narrower than the button, clamped at zero for zero-width buttons. Together with
    // the 0.5 px x offset below, this keeps the text boxes on the button's inner pixels.
    const auto innerWidth = static_cast<float> (std::max (getWidth() - 1, 0));
    const auto enabled = isEnabled();

    // A locked scene never looks selected, even when it is the parameter's scene.
    const auto looksSelected = selected && enabled;

    ButtonBody::draw (g,
                      getWidth(),
                      getHeight(),
                      looksSelected ? selectedTop : ButtonBody::plainTop,
                      looksSelected ? selectedBottom : ButtonBody::plainBottom,
                      looksSelected ? ParvolundTheme::brandCyan.withAlpha (selectedOutlineAlpha) : ButtonBody::plainOutline,
                      enabled,
                      shouldDrawButtonAsHighlighted,
                      shouldDrawButtonAsDown);

    // A disabled button takes the dim colour whatever its selection. Otherwise the selected or
    // plain colour follows looksSelected.
    const auto titleColour = ! enabled ? PanelColours::dimText : (looksSelected ? selectedTitle : plainTitle);
    const auto subtitleColour = ! enabled ? PanelColours::dimText : (looksSelected ? selectedSubtitle : PanelColours::lightText);

    g.setColour (titleColour);
    g.setFont (ParvolundTheme::monoBoldFont (textHeight));
    // The title box spans y 14.5 to 30.5 and the subtitle box starts at 31.5, stacking the two
    // lines with a one-pixel gap.
    g.drawText (title, juce::Rectangle<float> (0.5f, 14.5f, innerWidth, 16.0f), juce::Justification::centred, false);

    g.setColour (subtitleColour);
    g.setFont (ParvolundTheme::sansFont (textHeight));
    g.drawText (subtitle, juce::Rectangle<float> (0.5f, 31.5f, innerWidth, 18.0f), juce::Justification::centred, false);

    // A badge rectangle with zero or negative width or height means no badge, and painting stops
    // after the text.
    if (badgeBounds.getWidth() <= 0 || badgeBounds.getHeight() <= 0)
        return;

    // The badge looks the same in every state of the button.
    const auto badge = badgeBounds.toFloat();
    const juce::Rectangle<float> badgeBody (badge.getX() + 0.5f,
                                            badge.getY() + 0.5f,
                                            std::max (badge.getWidth() - 1.0f, 0.0f),
                                            std::max (badge.getHeight() - 1.0f, 0.0f));

    g.setColour (ParvolundTheme::brandViolet.withAlpha (badgeFillAlpha));
    g.fillRoundedRectangle (badgeBody, badgeCornerSize);
    g.setColour (ParvolundTheme::brandViolet);
    g.drawRoundedRectangle (badgeBody, badgeCornerSize, 1.0f);

    g.setColour (badgeText);
    g.setFont (ParvolundTheme::monoBoldFont (textHeight));
    g.drawText ("PRO", badge, juce::Justification::centred, false);
}
