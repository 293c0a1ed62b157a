/*
 * Tests the panel's drawn background and its language-dependent texts. Each test draws into a
 * RecordingCanvas, which keeps both the image and the list of filled shapes and glyphs. Shapes are
 * picked by exact colour and bounds, and glyphs by area and colour through glyphsIn. Their glyph
 * numbers are then compared with glyphsOf for the expected string and font. Some checks also
 * compare pixels with a rebuilt gradient backdrop, or with the panel's own cached paint at several
 * scales. PanelLanguage runs under both a Japanese and an English interface, and either picks the
 * expected text.
 */
#include "editor/GloamspirePanel.h"
#include "editor/SceneInfo.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/PanelTestSupport.h"
#include "tests/support/Pixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace
{
using editortest::expectEnglishInterface;
using paneltest::glyphsIn;
using paneltest::glyphsOf;
using paneltest::numbersOf;

const juce::Colour cyan { 0xff36d6e7 };
const juce::Colour violet { 0xffa78bfa };
const juce::Colour lightText { 0xffc8c4cf };
const juce::Colour dimText { 0xff5d6570 };
const juce::Colour subtitleGrey { 0xff8a8890 };
const juce::Colour shadow { 0x99000000 };

/** The panel's background drawn straight into a recording context at the design size. */
struct DrawnBackground : public RecordingCanvas
{
    // Calls drawBackground directly at the design size, so no cache or scaling lies between the
    // drawing and what is recorded.
    explicit DrawnBackground (GloamspirePanel& panel)
        : RecordingCanvas (720, 440)
    {
        panel.drawBackground (g);
    }
};

class PanelBackgroundTest : public paneltest::PanelFixture
{
};

TEST_F (PanelBackgroundTest, TextureLinesLieOnEverySecondRowWithARepeatingAlpha)
{
    const DrawnBackground drawn (panel);

    std::map<int, int> alphaOfRow;

    // A texture line is a white fill at any alpha, 720 px wide and 1 px high from x 0. The map
    // keys each line by its row.
    for (const auto& shape : drawn.context.shapes)
        if (shape.fill.isColour() && shape.fill.colour.withAlpha (1.0f) == juce::Colours::white && shape.bounds.getX() == 0.0f
            && shape.bounds.getWidth() == 720.0f && shape.bounds.getHeight() == 1.0f)
            alphaOfRow[static_cast<int> (shape.bounds.getY())] = shape.fill.colour.getAlpha();

    // 440 rows with one line on every second row gives 220 lines.
    ASSERT_EQ (alphaOfRow.size(), 220u);

    // Repeats every 14 rows: 3, 7, 4, 8, 5, 9, 6 for rows 0, 2, ... 12.
    const int pattern[] = { 3, 7, 4, 8, 5, 9, 6 };

    // The alpha index is (y % 14) / 2. For example, row 20 gives 20 % 14 = 6 and 6 / 2 = 3, so the
    // pattern's alpha 8.
    for (int y = 0; y < 440; ++y)
    {
        if (y % 2 == 1)
            EXPECT_EQ (alphaOfRow.count (y), 0u) << y;
        else
            EXPECT_EQ (alphaOfRow[y], pattern[(y % 14) / 2]) << y;
    }

    // On screen: each line lightens the backdrop's gradient by its alpha; odd rows show the
    // gradient alone.
    juce::Image backdrop (juce::Image::ARGB, 720, 440, true);
    {
        juce::Graphics g (backdrop);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff232a33), 0.0f, 0.0f, juce::Colour (0xff151a20), 0.0f, 440.0f, false));
        g.fillAll();
    }

    for (int y = 0; y < 28; ++y)
    {
        const auto plain = backdrop.getPixelAt (360, y);
        // Odd rows must equal the backdrop. Even rows must equal the backdrop overlaid with white
        // at that row's alpha, within 1 step.
        const auto expected = y % 2 == 1 ? plain : plain.overlaidWith (juce::Colours::white.withAlpha (static_cast<juce::uint8> (pattern[(y % 14) / 2])));
        EXPECT_TRUE (pixels::pixelIs (drawn.image, 360, y, expected, 1)) << y;
    }
}

TEST_F (PanelBackgroundTest, CardsCastAFaintLightLineOnePixelBelowThemAtRow429)
{
    const DrawnBackground drawn (panel);

    std::vector<juce::Rectangle<float>> lines;
    for (const auto& shape : drawn.context.shapesIn (juce::Colours::white.withAlpha (static_cast<juce::uint8> (0x0f))))
        lines.push_back (shape.bounds);

    // One line under each of three cards. The scene card's runs from 18 to 181, since 18 + 164 =
    // 182.
    const std::vector<juce::Rectangle<float>> expected {
        { 18.0f, 429.0f, 164.0f, 1.0f },
        { 202.0f, 429.0f, 428.0f, 1.0f },
        { 650.0f, 429.0f, 52.0f, 1.0f },
    };
    EXPECT_EQ (lines, expected);

    // On screen: row 429 is lit from x 18 to 181 under the scene card, and nowhere else around.
    const auto lit = [&] (int x, int y)
    { return drawn.image.getPixelAt (x, y).getRed() - drawn.image.getPixelAt (8, y).getRed(); };
    // White at alpha 0x0f lifts a channel by (255 - red) * 15 / 255. For a backdrop red of 21 that
    // is 234 * 15 / 255, about 13.8. Column 8, left of every card, gives the unlit red of the same
    // row.
    const auto lift = (255 - drawn.image.getPixelAt (8, 429).getRed()) * 15 / 255.0;

    EXPECT_NEAR (lit (18, 429), lift, 1.0);
    EXPECT_NEAR (lit (100, 429), lift, 1.0);
    EXPECT_NEAR (lit (181, 429), lift, 1.0);
    // Columns 17 and 182 just outside the line, and row 430 under it, must show no lift.
    EXPECT_NEAR (lit (17, 429), 0.0, 1.0);
    EXPECT_NEAR (lit (182, 429), 0.0, 1.0);
    EXPECT_NEAR (lit (100, 430), 0.0, 1.0);
}

TEST_F (PanelBackgroundTest, InsetsBehindTheHelpStripAndAroundTheMeter)
{
    const DrawnBackground drawn (panel);

    std::vector<juce::Rectangle<float>> darkLines;
    for (const auto& shape : drawn.context.shapesIn (juce::Colours::black.withAlpha (static_cast<juce::uint8> (0x80))))
        darkLines.push_back (shape.bounds);

    // One pixel inside each inset's top edge, its corner size in from either side.
    const std::vector<juce::Rectangle<float>> expected {
        { 16.0f, 49.0f, 688.0f, 1.0f },
        { 657.0f, 122.0f, 38.0f, 1.0f },
    };
    EXPECT_EQ (darkLines, expected);

    // The two inset fills share one opaque colour and are recorded in the order help strip, then
    // meter.
    const auto fills = drawn.context.shapesIn (juce::Colour (0xff06090c));
    ASSERT_EQ (fills.size(), 2u);
    EXPECT_EQ (fills[0].bounds, juce::Rectangle<float> (12.0f, 48.0f, 696.0f, 32.0f));
    EXPECT_EQ (fills[1].bounds, juce::Rectangle<float> (653.0f, 121.0f, 46.0f, 266.0f));
}

TEST_F (PanelBackgroundTest, TheClearKnobsProBadge)
{
    const DrawnBackground drawn (panel);

    // The badge's translucent violet fill sits on half-pixel bounds, and its text uses a lighter
    // violet.
    const auto fills = drawn.context.shapesIn (violet.withAlpha (static_cast<juce::uint8> (0x26)));
    ASSERT_EQ (fills.size(), 1u);
    EXPECT_EQ (fills[0].bounds, juce::Rectangle<float> (584.5f, 392.5f, 39.0f, 19.0f));

    const auto text = glyphsIn (drawn.context, { 584.0f, 392.0f, 40.0f, 20.0f }, juce::Colour (0xffc4b5fd));
    // Comparing glyph numbers checks both the text "PRO" and its font.
    EXPECT_EQ (numbersOf (text), glyphsOf ("PRO", ParvolundTheme::monoBoldFont (12.0f)));
}

TEST_F (PanelBackgroundTest, PaintShowsTheCachedBackgroundInPlace)
{
    const DrawnBackground direct (panel);

    // The panel's own paint goes through its cache; away from children it must match the direct
    // drawing, to within the resampling's rounding.
    const auto painted = pixels::snapshot (panel);

    // Points are picked away from child components, with a tolerance of 2 for the cache's
    // resampling.
    for (const auto& point : { juce::Point<int> (8, 100), juce::Point<int> (100, 429), juce::Point<int> (400, 250), juce::Point<int> (190, 200), juce::Point<int> (24, 384), juce::Point<int> (700, 2) })
        EXPECT_TRUE (pixels::pixelIs (painted, point.x, point.y, direct.image.getPixelAt (point.x, point.y), 2)) << point.toString();

    // At three times the size, each design row still covers exactly three rows of pixels: the
    // cache holds that many.
    const auto dense = pixels::snapshot (panel, 3.0f);
    const auto row = [&] (int y)
    { return dense.getPixelAt (360 * 3, y); };

    EXPECT_TRUE (pixels::near (row (0), row (2), 1));
    EXPECT_TRUE (pixels::near (row (3), row (5), 1));
    // Design row 0 is a texture line and row 1 is not. At three times the size, pixel row 2 ends
    // the lit row and row 3 starts the plain one, so row 2 is at least 2 steps redder.
    EXPECT_GE (row (2).getRed(), row (3).getRed() + 2);
}

//==============================================================================
// The texts that depend on the interface language. CTest runs this suite under a Japanese and
// an English locale.
class PanelLanguage : public paneltest::PanelFixture
{
protected:
    // Picks the expected text for the interface language this run uses.
    static juce::String either (const char* japanese, const char* english)
    {
        return juce::String::fromUTF8 (expectEnglishInterface() ? english : japanese);
    }
};

TEST_F (PanelLanguage, CaptionsAndSubCaptions)
{
    const DrawnBackground drawn (panel);
    const auto caption = ParvolundTheme::monoBoldFont (13.0f);
    const auto sub = ParvolundTheme::sansFont (12.0f);

    const struct
    {
        juce::Rectangle<float> area;
        juce::Colour colour;
        juce::Font font;
        juce::String text;
    } rows[] = {
        { { 208, 352, 80, 18 }, cyan, caption, "SPACE" },
        { { 292, 352, 80, 18 }, cyan, caption, "SIZE" },
        { { 376, 352, 80, 18 }, cyan, caption, "TONE" },
        { { 460, 352, 80, 18 }, cyan, caption, "ECHO" },
        { { 544, 352, 80, 18 }, dimText, caption, "CLEAR" },
        { { 208, 370, 80, 16 }, lightText, sub, either ("響きの量", "Amount") },
        { { 292, 370, 80, 16 }, lightText, sub, either ("広さ", "Room size") },
        { { 376, 370, 80, 16 }, lightText, sub, either ("明るさ", "Brightness") },
        { { 460, 370, 80, 16 }, lightText, sub, either ("エコー", "Repeats") },
        { { 544, 370, 80, 16 }, dimText, sub, either ("声を優先", "Voice first") },
        { { 644, 392, 64, 16 }, lightText, sub, either ("声の大きさ", "Level") },
        // Texts in one language only.
        { { 60, 6, 116, 14 }, juce::Colour (0xff378add), ParvolundTheme::monoFont (12.0f), "PARVOLUND ZEMVO" },
        { { 60, 20, 200, 21 }, juce::Colour (0xffe8e8e8), ParvolundTheme::sansBoldFont (20.0f), "GLOAMSPIRE" },
        { { 178, 4, 60, 14 }, juce::Colour (0xff9d9ba3), ParvolundTheme::monoFont (12.0f), "v1.0.0" },
        { { 644, 104, 64, 16 }, juce::Colour (0xffe8e8e8), ParvolundTheme::monoBoldFont (15.0f), "OUT" },
        { { 20, 380, 160, 32 }, dimText, ParvolundTheme::monoFont (12.0f), juce::String::fromUTF8 ("VOCAL · HALL · GS-1") },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.text);
        const auto glyphs = glyphsIn (drawn.context, row.area, row.colour);
        EXPECT_EQ (numbersOf (glyphs), glyphsOf (row.text, row.font));

        // Matching glyph numbers alone would miss a wrong size, so each glyph's height is checked
        // too.
        for (const auto& glyph : glyphs)
            EXPECT_FLOAT_EQ (glyph.font.getHeight(), row.font.getHeight());
    }

    // The product name stands on the baseline y 40 from x 60.
    const auto name = glyphsIn (drawn.context, { 60, 20, 200, 21 }, juce::Colour (0xffe8e8e8));
    ASSERT_FALSE (name.empty());
    // A glyph's translation is its baseline origin, so the name's first glyph must start at (60,
    // 40).
    EXPECT_FLOAT_EQ (name.front().transform.getTranslationX(), 60.0f);
    EXPECT_FLOAT_EQ (name.front().transform.getTranslationY(), 40.0f);
}

TEST_F (PanelLanguage, SectionTitlesCarryTheirJapaneseSubtitlesOnlyInJapanese)
{
    const DrawnBackground drawn (panel);
    // The title is matched with 0.18 extra kerning, so its width, and with it the subtitle's x,
    // depends on the kerned font.
    const auto titleFont = ParvolundTheme::monoBoldFont (15.0f).withExtraKerningFactor (0.18f);
    const auto subtitleFont = ParvolundTheme::sansFont (14.0f);

    const struct
    {
        float x;
        const char* title;
        const char* subtitle;
    } rows[] = {
        { 28.0f, "SCENE", "場面" },
        { 212.0f, "STAGE", "響き" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.title);
        const juce::Rectangle<float> line (row.x, 100.0f, 160.0f, 20.0f);

        // The title on the baseline 116 with its shadow one pixel below.
        const auto title = glyphsIn (drawn.context, line, cyan);
        ASSERT_EQ (numbersOf (title), glyphsOf (row.title, titleFont));
        EXPECT_FLOAT_EQ (title.front().transform.getTranslationX(), row.x);
        EXPECT_FLOAT_EQ (title.front().transform.getTranslationY(), 116.0f);

        const auto subtitle = glyphsIn (drawn.context, line, subtitleGrey);
        const auto shadows = glyphsIn (drawn.context, line, shadow);

        // In English the subtitle is absent and the only shadows are one per title glyph.
        if (expectEnglishInterface())
        {
            EXPECT_TRUE (subtitle.empty());
            EXPECT_EQ (numbersOf (shadows), numbersOf (title));
            continue;
        }

        // 8 px after the end of the kerned title, on the same baseline, with the same shadow.
        const auto subtitleText = juce::String::fromUTF8 (row.subtitle);
        ASSERT_EQ (numbersOf (subtitle), glyphsOf (subtitleText, subtitleFont));
        const auto titleWidth = std::round (titleFont.getStringWidthFloat (row.title));
        // The subtitle starts at the title's x, plus its kerned width rounded to a whole pixel,
        // plus 8 px.
        EXPECT_FLOAT_EQ (subtitle.front().transform.getTranslationX(), row.x + titleWidth + 8.0f);
        EXPECT_FLOAT_EQ (subtitle.front().transform.getTranslationY(), 116.0f);
        EXPECT_FLOAT_EQ (subtitle.front().font.getHeight(), 14.0f);

        // Every title and subtitle glyph has a shadow, and the last shadow lies 1 px below the
        // last subtitle glyph at the same x.
        ASSERT_EQ (shadows.size(), title.size() + subtitle.size());
        EXPECT_FLOAT_EQ (shadows.back().transform.getTranslationY(), 117.0f);
        EXPECT_FLOAT_EQ (shadows.back().transform.getTranslationX(), subtitle.back().transform.getTranslationX());
    }
}

TEST_F (PanelLanguage, SceneButtonsShowTheirSubtitle)
{
    const struct
    {
        const char* id;
        const char* japanese;
        const char* english;
    } rows[] = {
        { "scene-studio", "スタジオ", "Bright" },
        { "scene-karaoke", "カラオケ", "Cozy" },
        { "scene-live", "ライブハウス", "Club" },
        { "scene-hall", "ホール", "Concert" },
        { "scene-cathedral", "大聖堂", "Stone" },
        { "scene-dream", "夢の中", "Endless" },
    };

    const auto sansName = ParvolundTheme::sansFont (12.0f).getTypefaceName();

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.id);
        auto* button = child<GloamspirePanel::SceneButton> (row.id);
        ASSERT_NE (button, nullptr);

        // Each button is painted alone on its own canvas, so only its own glyphs are recorded.
        RecordingCanvas canvas (button->getWidth(), button->getHeight());
        button->paintEntireComponent (canvas.g, false);

        std::vector<int> subtitle;
        // Only glyphs in the sans typeface are collected, so the test relies on the subtitle being
        // the button's only sans text.
        for (const auto& glyph : canvas.context.glyphs)
            if (glyph.font.getTypefaceName() == sansName)
                subtitle.push_back (glyph.glyphNumber);

        EXPECT_EQ (subtitle, glyphsOf (either (row.japanese, row.english), ParvolundTheme::sansFont (12.0f)));
    }
}

TEST_F (PanelLanguage, SceneDescriptionsFollowTheSelectedScene)
{
    const struct
    {
        int choice;
        const char* japanese[2];
        const char* english[2];
    } rows[] = {
        { 0, { "明るく、密な響き。", "声に艶を足す" }, { "Bright and dense.", "Adds sheen." } },
        { 1, { "小さな部屋。", "近くて温かい" }, { "A small room.", "Close and warm." } },
        { 2, { "ライブハウス。", "少し暗く、厚い" }, { "A live club.", "Darker and thick." } },
        { 3, { "コンサートホール。", "広く、上品に響く" }, { "Concert hall.", "Wide and elegant." } },
    };

    const auto font = ParvolundTheme::sansFont (12.0f);

    for (const auto& row : rows)
    {
        // Covers choices 0 to 3. Each is set through the host and followed by a timer tick before
        // the description is drawn.
        SCOPED_TRACE (row.choice);
        hostSetsScene (row.choice);
        panel.timerCallback();

        RecordingCanvas canvas (720, 440);
        panel.drawSceneDescription (canvas.g);

        // Two lines, left-aligned at x 22 in (22, 312, 160, 24) and (22, 332, 160, 24).
        const auto first = glyphsIn (canvas.context, { 22, 312, 160, 24 }, lightText);
        const auto second = glyphsIn (canvas.context, { 22, 332, 160, 24 }, lightText);
        EXPECT_EQ (numbersOf (first), glyphsOf (either (row.japanese[0], row.english[0]), font));
        EXPECT_EQ (numbersOf (second), glyphsOf (either (row.japanese[1], row.english[1]), font));
        ASSERT_FALSE (first.empty());
        EXPECT_FLOAT_EQ (first.front().transform.getTranslationX(), 22.0f);
        // Any glyph outside the two lines makes the total differ.
        EXPECT_EQ (canvas.context.glyphs.size(), first.size() + second.size());
    }
}
} // namespace
