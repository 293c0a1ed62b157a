/*
 * Paints the panel's fixed artwork behind its controls, and the active scene's two description
 * lines. drawBackground lays everything down in one pass from back to front: gradient, scan-line
 * texture, logo and names, cards and insets, section titles, knob captions, the model box and the
 * PRO badge, so each later layer covers the earlier ones. The small helpers (card, inset, shadowed
 * text, section title, knob and sub labels) each set their own font and colour before drawing and
 * leave them changed. Positions come from Layout or are fixed pixel values, so the artwork assumes
 * the panel's fixed size. drawSceneDescription is separate so the description can follow
 * currentScene without the rest changing.
 */
#include "editor/GloamspirePanel.h"
#include "editor/HelpTexts.h"
#include "editor/Layout.h"
#include "editor/PanelColours.h"
#include "editor/SceneInfo.h"
#include "kit/ParvolundTheme.h"

#include <cmath>

namespace
{
const juce::Colour backdropTop { 0xff232a33 };
const juce::Colour backdropBottom { 0xff151a20 };
const juce::Colour productNameColour { 0xffe8e8e8 };
const juce::Colour versionColour { 0xff9d9ba3 };
const juce::Colour cardTop { 0xff0f1419 };
const juce::Colour cardBottom { 0xff171d24 };
const juce::Colour cardOutline { 0xff05070a };
const juce::Colour insetFill { 0xff06090c };
const juce::Colour insetOutline { 0xff2d353f };
const juce::Colour modelBoxFill { 0xff0b0f13 };
const juce::Colour modelBoxOutline { 0xff2a323c };
const juce::Colour proText { 0xffc4b5fd };

constexpr juce::uint8 cardLightAlpha = 0x0f;
constexpr juce::uint8 shadowAlpha = 0x99;
constexpr juce::uint8 insetDarkLineAlpha = 0x80;
constexpr juce::uint8 proFillAlpha = 0x26;

constexpr float cardCornerSize = 6.0f;
constexpr float insetCornerSize = 4.0f;
constexpr float smallCornerSize = 3.0f;

// The help strip's inset and the 3-pixel recessed frame around the meter.
constexpr int meterFrame = 3;

// Section titles: their baseline lies 24 px under the card's top, 16 px in; the Japanese subtitle
// follows 8 px after the title.
constexpr int titleInset = 16;
constexpr int titleBaseline = 24;
constexpr int subtitleGap = 8;
constexpr float titleKerning = 0.18f;

// Halves away from zero.
int roundToWhole (float value)
{
    return static_cast<int> (std::round (value));
}

/** The alpha byte of texture row y: a repeating pattern of faint lines, 3 to 9 out of 255. */
juce::uint8 textureAlpha (int y)
{
    // Tracing the formula: y = 0 gives 0 % 7 = 0, so 0.012 * 255 = 3.06, rounded to 3. y = 2 gives
    // 74 % 7 = 4, so 0.028 * 255 = 7.14, rounded to 7. The remainder stays in 0 to 6 for the
    // loop's non-negative rows, so the two clamps below are never reached there.
    const auto a = static_cast<float> ((y * 37) % 7) * 0.004f + 0.012f;

    if (a <= 0.0f)
        return 0;

    if (a >= 1.0f)
        return 255;

    return static_cast<juce::uint8> (roundToWhole (a * 255.0f));
}
} // namespace

void GloamspirePanel::drawCard (juce::Graphics& g, juce::Rectangle<int> area)
{
    const auto r = area.toFloat();

    g.setGradientFill (juce::ColourGradient (cardTop, 0.0f, r.getY(), cardBottom, 0.0f, r.getBottom(), false));
    g.fillRoundedRectangle (r, cardCornerSize);

    g.setColour (cardOutline);
    // The stroke is moved half a pixel in and shrunk by one so the 1 px line covers whole pixels
    // inside the area. jmax keeps the size from going negative when the area is under a pixel wide
    // or high.
    g.drawRoundedRectangle (r.getX() + 0.5f, r.getY() + 0.5f, juce::jmax (r.getWidth() - 1.0f, 0.0f), juce::jmax (r.getHeight() - 1.0f, 0.0f), cardCornerSize, 1.0f);

    // A faint light edge just under the card, as if lit from below.
    g.setColour (juce::Colours::white.withAlpha (cardLightAlpha));
    // The line sits one pixel below r.getBottom(), outside the given area, and stops a corner
    // radius short of each side so it clears the rounded corners.
    g.fillRect (juce::Rectangle<float> (r.getX() + cardCornerSize, r.getBottom() + 1.0f, r.getWidth() - 2.0f * cardCornerSize, 1.0f));
}

void GloamspirePanel::drawInset (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize)
{
    g.setColour (insetFill);
    g.fillRoundedRectangle (area, cornerSize);

    g.setColour (insetOutline);
    g.drawRoundedRectangle (area.getX() + 0.5f, area.getY() + 0.5f, juce::jmax (area.getWidth() - 1.0f, 0.0f), juce::jmax (area.getHeight() - 1.0f, 0.0f), cornerSize, 1.0f);

    // The shadow of the upper edge, one pixel inside it.
    g.setColour (juce::Colours::black.withAlpha (insetDarkLineAlpha));
    // Starts and ends a corner radius in from the sides so the line stays clear of the rounded
    // corners.
    g.fillRect (juce::Rectangle<float> (area.getX() + cornerSize, area.getY() + 1.0f, area.getWidth() - 2.0f * cornerSize, 1.0f));
}

void GloamspirePanel::drawShadowedText (juce::Graphics& g, const juce::String& text, const juce::Font& font, juce::Colour colour, int x, int baselineY)
{
    g.setFont (font);
    // The shadow is drawn first, one pixel lower, so the coloured text drawn next covers all of it
    // except a dark edge along the bottom.
    g.setColour (juce::Colours::black.withAlpha (shadowAlpha));
    g.drawSingleLineText (text, x, baselineY + 1, juce::Justification::left);
    g.setColour (colour);
    g.drawSingleLineText (text, x, baselineY, juce::Justification::left);
}

void GloamspirePanel::drawSectionTitle (juce::Graphics& g,
                                        juce::Point<int> cardCorner,
                                        const juce::String& title,
                                        const juce::String& japaneseSubtitle,
                                        const juce::Font& titleFont,
                                        const juce::Font& subtitleFont)
{
    const auto x = cardCorner.x + titleInset;
    const auto baseline = cardCorner.y + titleBaseline;
    drawShadowedText (g, title, titleFont, ParvolundTheme::brandCyan, x, baseline);

    // The subtitle appears only in the Japanese interface. It starts after the title's measured
    // width, rounded, plus subtitleGap. For example, a title measuring 52.6 px puts the subtitle
    // 53 + 8 = 61 px right of the title's x, on the same baseline.
    if (isJapanese())
    {
        const auto titleWidth = roundToWhole (titleFont.getStringWidthFloat (title));
        drawShadowedText (g, japaneseSubtitle, subtitleFont, PanelColours::subtitle, x + titleWidth + subtitleGap, baseline);
    }
}

void GloamspirePanel::drawKnobLabel (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Colour colour)
{
    g.setFont (ParvolundTheme::monoBoldFont (13.0f));
    g.setColour (colour);
    g.drawText (text, area.toFloat(), juce::Justification::centred, false);
}

void GloamspirePanel::drawSubLabel (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Colour colour)
{
    g.setFont (ParvolundTheme::sansFont (12.0f));
    g.setColour (colour);
    g.drawText (text, area.toFloat(), juce::Justification::centred, false);
}

void GloamspirePanel::drawBackground (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());

    g.setGradientFill (juce::ColourGradient (backdropTop, 0.0f, 0.0f, backdropBottom, 0.0f, h, false));
    // The gradient runs vertically from y = 0 to the panel height, so every column looks the same.
    g.fillAll();

    // Faint horizontal lines on every second row.
    for (int y = 0; y < getHeight(); y += 2)
    {
        // Only even rows get a line. Odd rows keep the plain gradient, and the alpha of each even
        // row comes from textureAlpha.
        g.setColour (juce::Colours::white.withAlpha (textureAlpha (y)));
        g.fillRect (juce::Rectangle<float> (0.0f, static_cast<float> (y), w, 1.0f));
    }

    // The logo is optional. Without it the brand text still starts at x = 60, leaving the logo's
    // space empty.
    if (badge != nullptr)
        badge->drawWithin (g, { 12.0f, 4.0f, 40.0f, 40.0f }, juce::RectanglePlacement::centred, 1.0f);

    g.setFont (ParvolundTheme::monoFont (12.0f));
    g.setColour (ParvolundTheme::brandBlue);
    g.drawText ("PARVOLUND ZEMVO", juce::Rectangle<float> (60.0f, 6.0f, 116.0f, 14.0f), juce::Justification::centredLeft, false);

    g.setFont (ParvolundTheme::sansBoldFont (20.0f));
    g.setColour (productNameColour);
    g.drawSingleLineText ("GLOAMSPIRE", 60, 40, juce::Justification::left);

    g.setFont (ParvolundTheme::monoFont (12.0f));
    g.setColour (versionColour);
    g.drawText ("v" + juce::String (JucePlugin_VersionString), Layout::version.toFloat(), juce::Justification::centredLeft, false);

    // Cards are painted before the titles and labels because drawCard fills its whole area and
    // would cover them.
    for (const auto& card : { Layout::sceneCard, Layout::stageCard, Layout::outCard })
        drawCard (g, card);

    drawInset (g, Layout::infoBar.toFloat(), insetCornerSize);
    // The meter's inset is grown by meterFrame on every side, so the meter itself sits inside a 3
    // px recessed border.
    drawInset (g, Layout::outMeter.expanded (meterFrame).toFloat(), insetCornerSize);

    const auto titleFont = ParvolundTheme::monoBoldFont (15.0f).withExtraKerningFactor (titleKerning);
    const auto subtitleFont = ParvolundTheme::sansFont (14.0f);
    // Only the SCENE and STAGE cards get a shadowed title with a subtitle. The OUT card's title is
    // drawn below in a fixed box, centred and without a shadow.
    drawSectionTitle (g, Layout::sceneCard.getPosition(), "SCENE", textOrEmpty ("場面"), titleFont, subtitleFont);
    drawSectionTitle (g, Layout::stageCard.getPosition(), "STAGE", textOrEmpty ("響き"), titleFont, subtitleFont);

    g.setFont (ParvolundTheme::monoBoldFont (15.0f));
    g.setColour (productNameColour);
    g.drawText ("OUT", juce::Rectangle<float> (644.0f, 104.0f, 64.0f, 16.0f), juce::Justification::centred, false);

    drawKnobLabel (g, "SPACE", Layout::spaceLabel, ParvolundTheme::brandCyan);
    drawKnobLabel (g, "SIZE", Layout::sizeLabel, ParvolundTheme::brandCyan);
    drawKnobLabel (g, "TONE", Layout::toneLabel, ParvolundTheme::brandCyan);
    drawKnobLabel (g, "ECHO", Layout::echoLabel, ParvolundTheme::brandCyan);
    // CLEAR uses the dim colour to match its locked state, which the PRO badge at the end of this
    // method also marks.
    drawKnobLabel (g, "CLEAR", Layout::clearLabel, PanelColours::dimText);

    drawSubLabel (g, pickText ("響きの量", "Amount"), Layout::spaceSubLabel, PanelColours::lightText);
    drawSubLabel (g, pickText ("広さ", "Room size"), Layout::sizeSubLabel, PanelColours::lightText);
    drawSubLabel (g, pickText ("明るさ", "Brightness"), Layout::toneSubLabel, PanelColours::lightText);
    drawSubLabel (g, pickText ("エコー", "Repeats"), Layout::echoSubLabel, PanelColours::lightText);
    drawSubLabel (g, pickText ("声を優先", "Voice first"), Layout::clearSubLabel, PanelColours::dimText);
    drawSubLabel (g, pickText ("声の大きさ", "Level"), Layout::outLabel, PanelColours::lightText);

    const auto model = Layout::modelLabel.toFloat();
    g.setColour (modelBoxFill);
    g.fillRoundedRectangle (model, smallCornerSize);
    g.setColour (modelBoxOutline);
    // Same half-pixel inset as drawCard, but without the clamp to zero, so it relies on modelLabel
    // being at least a pixel in each direction.
    g.drawRoundedRectangle (model.getX() + 0.5f, model.getY() + 0.5f, model.getWidth() - 1.0f, model.getHeight() - 1.0f, smallCornerSize, 1.0f);
    g.setFont (ParvolundTheme::monoFont (12.0f));
    g.setColour (PanelColours::dimText);
    g.drawText (textOrEmpty ("VOCAL · HALL · GS-1"), model, juce::Justification::centred, false);

    // The scene buttons draw their own badges; this one marks the locked CLEAR knob.
    for (const auto& badgeArea : { Layout::clearProBadge })
    {
        // The rounded body is inset half a pixel so its 1 px outline covers whole pixels. The
        // "PRO" text below is centred in the full badge area instead.
        const auto b = juce::Rectangle<float> (static_cast<float> (badgeArea.getX()) + 0.5f,
                                               static_cast<float> (badgeArea.getY()) + 0.5f,
                                               static_cast<float> (juce::jmax (badgeArea.getWidth() - 1, 0)),
                                               static_cast<float> (juce::jmax (badgeArea.getHeight() - 1, 0)));
        g.setColour (ParvolundTheme::brandViolet.withAlpha (proFillAlpha));
        g.fillRoundedRectangle (b, smallCornerSize);
        g.setColour (ParvolundTheme::brandViolet);
        g.drawRoundedRectangle (b, smallCornerSize, 1.0f);
        g.setFont (ParvolundTheme::monoBoldFont (12.0f));
        g.setColour (proText);
        g.drawText ("PRO", badgeArea.toFloat(), juce::Justification::centred, false);
    }
}

void GloamspirePanel::drawSceneDescription (juce::Graphics& g)
{
    // Leaves the area blank for a scene index outside the table, such as -1, rather than reading
    // past sceneInfos.
    if (currentScene < 0 || currentScene >= static_cast<int> (sceneInfos.size()))
        return;

    const auto& info = sceneInfos[static_cast<size_t> (currentScene)];
    // The language comes from ParvolundTheme::isEnglish here, while drawSectionTitle asks
    // isJapanese().
    const auto english = ParvolundTheme::isEnglish();

    g.setFont (ParvolundTheme::sansFont (12.0f));
    g.setColour (PanelColours::lightText);
    g.drawText (textOrEmpty (english ? info.descriptionEn1 : info.descriptionJa1), juce::Rectangle<float> (22.0f, 312.0f, 160.0f, 24.0f), juce::Justification::centredLeft, false);
    // The second line starts 20 px below the first. Each box is 24 px high, so the boxes overlap
    // by 4 px while the text stays vertically centred in each.
    g.drawText (textOrEmpty (english ? info.descriptionEn2 : info.descriptionJa2), juce::Rectangle<float> (22.0f, 332.0f, 160.0f, 24.0f), juce::Justification::centredLeft, false);
}
