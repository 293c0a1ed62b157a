/*
 * Tests the info bar, a transparent strip that draws a dot and one text. The text comes from three
 * callbacks: a key lookup, a default and an inactive text, with a pinned text that can override
 * the key. The Texts table supplies these callbacks and counts each call, so the tests can prove
 * that repeating a key neither asks again nor repaints. Pixel checks snapshot the bar and count
 * drawn pixels outside the 6 x 6 dot square at (11, 13) and inside the text area (32, 4, 650, 24).
 * The last suite compares a bar built from the panel's configuration with a reference drawn the
 * same way, in whichever interface language the run uses.
 */
#include "editor/InfoBar.h"
#include "editor/GloamspirePanel.h"

#include "tests/editor/EditorTestSupport.h"
#include "tests/support/Pixels.h"
#include "tests/support/RepaintRecorder.h"

#include <gtest/gtest.h>

namespace
{
using pixels::pixelIs;

// The dot's colour while the bar is active; every check against it allows no tolerance.
const juce::Colour activeDot { 0xffc5f536 };
// The full-alpha text colour of an active bar; the inactive check expects no pixel of it to
// remain.
const juce::Colour textColour { 0xff8a8888 };

// A small text table that also counts how often each callback is asked.
struct Texts
{
    // Raised by the callbacks, so a test can compare counts before and after a call to prove no
    // lookup happened.
    int keyCalls = 0;
    int defaultCalls = 0;
    int inactiveCalls = 0;

    InfoBar::Config config()
    {
        // The three callbacks in the order key lookup, default, inactive. They capture this, so
        // the Texts object must outlive any bar built from them.
        return { [this] (const juce::String& key) -> juce::String
                 {
                     ++keyCalls;
                     if (key == "size")
                         return "Room size text";
                     if (key == "talk")
                         return "Talk text";
                     // Any other key, including "Size", gets an empty text, which the bar replaces
                     // with the default text.
                     return {};
                 },
                 [this]
                 {
                     ++defaultCalls;
                     return juce::String ("Default text");
                 },
                 [this]
                 {
                     ++inactiveCalls;
                     return juce::String ("Inactive text");
                 } };
    }
};

// What is drawn (any alpha) in an area of an image, leaving out the pixels in leftOut: how many
// pixels, and the smallest rectangle holding them all. The bar itself is transparent.
struct Ink
{
    int count = 0;
    juce::Rectangle<int> bounds;
};

// Visits every pixel of area row by row and keeps those with nonzero alpha that lie outside
// leftOut. The default leftOut is empty, so it contains no point and nothing is skipped. If no
// pixel has ink, count stays 0 and bounds stays empty.
Ink inkIn (const juce::Image& image, juce::Rectangle<int> area, juce::Rectangle<int> leftOut = {})
{
    Ink ink;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (! leftOut.contains (x, y) && image.getPixelAt (x, y).getAlpha() != 0)
            {
                ++ink.count;
                // The first inked pixel starts the bounds as a 1 x 1 rectangle, and each later one
                // widens it by union.
                ink.bounds = ink.bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : ink.bounds.getUnion ({ x, y, 1, 1 });
            }

    return ink;
}

// Everything the bar draws outside its dot.
Ink inkOutsideDot (const juce::Image& image, juce::Rectangle<int> dot)
{
    // Every caller here passes the dot square (11, 13, 6, 6), which covers the dot drawn around
    // (14, 16).
    return inkIn (image, image.getBounds(), dot);
}

class InfoBarTest : public ::testing::Test
{
protected:
    // With a width of 696 the text area (32, 4, 650, 24) leaves margins of 32 on the left and 14
    // on the right.
    InfoBarTest() { bar.setSize (696, 32); }

    Texts texts;
    // Declared after texts, so texts is built first and destroyed last, and the captured pointer
    // stays valid for the bar's whole life.
    InfoBar bar { texts.config() };
};

TEST_F (InfoBarTest, AFreshBarPaintsTheDefaultText)
{
    EXPECT_TRUE (bar.key.isEmpty());
    EXPECT_TRUE (bar.displayText.isEmpty());
    EXPECT_TRUE (bar.active);
    EXPECT_TRUE (bar.pinnedText.isEmpty());
    EXPECT_FLOAT_EQ (bar.font.getHeight(), 11.5f);
    EXPECT_FALSE (bar.isOpaque());

    // Both flags start true, so a false result proves the call wrote them.
    bool interceptsChildren = true;
    bool interceptsSelf = true;
    bar.getInterceptsMouseClicks (interceptsSelf, interceptsChildren);
    EXPECT_FALSE (interceptsSelf);
    EXPECT_FALSE (interceptsChildren);

    // displayText is empty until the first paint, which fills in the default. More than 50 inked
    // pixels outside the dot show that the text was drawn.
    const auto image = pixels::snapshot (bar);
    EXPECT_EQ (bar.displayText, "Default text");
    EXPECT_GT (inkOutsideDot (image, { 11, 13, 6, 6 }).count, 50);
}

// Each row's key differs from the one before it, so every setKey is a real change that must
// repaint exactly once. The final "size" follows "unknown" to show that a return from the default
// still counts as a change.
TEST_F (InfoBarTest, KeysSelectTheirTextAndTheEmptyOrUnknownKeyTheDefault)
{
    const struct
    {
        const char* key;
        const char* shown;
    } rows[] = {
        { "size", "Room size text" },
        { "talk", "Talk text" },
        { "", "Default text" },
        { "Size", "Default text" }, // keys are case-sensitive
        { "unknown", "Default text" },
        { "size", "Room size text" },
    };

    RepaintRecorder repaints (bar);

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String ("key \"") + row.key + "\"");
        const auto before = repaints.count();
        bar.setKey (row.key);
        EXPECT_EQ (bar.key, row.key);
        EXPECT_EQ (bar.displayText, row.shown);
        EXPECT_EQ (repaints.count(), before + 1);
    }
}

// A repeated key, even one built at run time so that only its contents match, costs neither a
// repaint nor a key lookup.
TEST_F (InfoBarTest, TheKeyAlreadyShownCostsNothing)
{
    bar.setKey ("size");
    const auto keyCalls = texts.keyCalls;
    RepaintRecorder repaints (bar);

    bar.setKey ("size");
    bar.setKey (juce::String ("si") + "ze");
    EXPECT_EQ (repaints.count(), 0);
    EXPECT_EQ (texts.keyCalls, keyCalls);

    // The empty key of a fresh bar is the key already shown, too.
    Texts freshTexts;
    InfoBar fresh (freshTexts.config());
    RepaintRecorder freshRepaints (fresh);
    // The fresh bar has not painted yet, so its display text is still empty after this no-op.
    fresh.setKey ({});
    EXPECT_EQ (freshRepaints.count(), 0);
    EXPECT_TRUE (fresh.displayText.isEmpty());
}

// Precedence is inactive, then pinned, then the key's text. The fields are public and are set
// directly, so each change needs updateDisplayText before displayText shows it.
TEST_F (InfoBarTest, InactiveWinsOverPinnedWhichWinsOverTheKey)
{
    bar.setKey ("size");

    bar.pinnedText = "Pinned";
    bar.updateDisplayText();
    EXPECT_EQ (bar.displayText, "Pinned");

    bar.active = false;
    bar.updateDisplayText();
    EXPECT_EQ (bar.displayText, "Inactive text");

    bar.active = true;
    bar.pinnedText = {};
    bar.updateDisplayText();
    EXPECT_EQ (bar.displayText, "Room size text");
}

TEST_F (InfoBarTest, EmptyCallbacksGiveEmptyTextsAndOnlyTheDot)
{
    // With all three callbacks empty, displayText stays empty whether the bar is active or not.
    // Only the dot is drawn, and (14, 16) inside it still has ink.
    InfoBar empty ({});
    empty.setSize (696, 32);

    for (const bool active : { true, false })
    {
        SCOPED_TRACE (active ? "active" : "inactive");
        empty.active = active;
        empty.setKey (active ? "size" : "talk");
        empty.updateDisplayText();
        EXPECT_TRUE (empty.displayText.isEmpty());

        const auto image = pixels::snapshot (empty);
        EXPECT_EQ (inkOutsideDot (image, { 11, 13, 6, 6 }).count, 0);
        EXPECT_NE (image.getPixelAt (14, 16).getAlpha(), 0);
    }

    // A key without a text and a default that gives nothing: still nothing but the dot.
    InfoBar keyOnly ({ [] (const juce::String&)
                       { return juce::String(); },
                       nullptr,
                       nullptr });
    // The key's empty text falls back to the default, and a null default leaves the text empty.
    keyOnly.setKey ("size");
    EXPECT_TRUE (keyOnly.displayText.isEmpty());
}

TEST_F (InfoBarTest, TheDotAndTheTextAreaOfThePanelsBar)
{
    // A text too long for one line fills the area as the framework fits it, and stays inside.
    bar.pinnedText = juce::String::repeatedString ("Wide text that runs on. ", 40);
    bar.updateDisplayText();

    const auto image = pixels::snapshot (bar);
    EXPECT_TRUE (pixelIs (image, 13, 15, activeDot, 0));
    EXPECT_TRUE (pixelIs (image, 14, 16, activeDot, 0));
    // Columns 10 and 17 and rows 12 and 19 lie just outside the 6 x 6 square from (11, 13), so
    // these transparent pixels bound the dot.
    EXPECT_EQ (image.getPixelAt (10, 16).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (17, 16).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (14, 12).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (14, 19).getAlpha(), 0);

    const auto ink = inkOutsideDot (image, { 11, 13, 6, 6 }).bounds;
    const juce::Rectangle<int> textArea (32, 4, 650, 24);
    EXPECT_TRUE (textArea.contains (ink)) << ink.toString();
    // Allowing x up to 34 tolerates a glyph's side bearing beyond the area's left edge at 32.
    EXPECT_LE (ink.getX(), 34) << "the text starts at the left of its area";
    EXPECT_GE (ink.getHeight(), 16) << "a long text wraps onto more lines";
}

TEST_F (InfoBarTest, ActiveAndInactiveColours)
{
    // A large font, so the strokes cover whole pixels in the text colour itself. Translucent
    // colours come back from the premultiplied image a few steps off.
    bar.font = juce::Font (24.0f, juce::Font::bold);
    // Upright strokes that, at this size, fill whole pixel columns in the text colour.
    bar.pinnedText = "IIII";
    bar.updateDisplayText();

    auto image = pixels::snapshot (bar);
    EXPECT_TRUE (pixelIs (image, 14, 16, activeDot, 0));
    EXPECT_GT (pixels::countNear (image, { 32, 4, 650, 24 }, textColour, 0), 10);

    bar.active = false;
    bar.updateDisplayText();
    EXPECT_EQ (bar.displayText, "Inactive text");
    image = pixels::snapshot (bar);
    // Inactive, the dot and the text use the text colour's RGB at two lower alphas. The tolerance
    // of 3 covers rounding in the premultiplied image.
    EXPECT_TRUE (pixelIs (image, 14, 16, juce::Colour (0x8c8a8888), 3));
    EXPECT_GT (pixels::countNear (image, { 32, 4, 650, 24 }, juce::Colour (0xa68a8888), 3), 10);
    EXPECT_EQ (pixels::countNear (image, { 32, 4, 650, 24 }, textColour, 1), 0);
}

TEST_F (InfoBarTest, ABarNarrowerThanItsMarginsDrawsOnlyTheDot)
{
    // At width 46 the left margin of 32 and the right margin of 14 leave a text area of width 0,
    // and 20 is narrower than the left margin alone. Each width gets a new bar so that setKey is
    // always a change.
    for (const int width : { 20, 45, 46 })
    {
        SCOPED_TRACE (width);
        InfoBar narrow (texts.config());
        narrow.setSize (width, 32);
        narrow.setKey ("size");

        const auto image = pixels::snapshot (narrow);
        EXPECT_EQ (inkOutsideDot (image, { 11, 13, 6, 6 }).count, 0);
        EXPECT_TRUE (pixelIs (image, 14, 16, activeDot, 0));
    }

    // One pixel more than the margins and the text shows again.
    InfoBar wider (texts.config());
    wider.setSize (60, 32);
    wider.setKey ("size");
    EXPECT_GT (inkOutsideDot (pixels::snapshot (wider), { 11, 13, 6, 6 }).count, 0);
}

// The panel's configuration shows its default help text after the first paint. Each of the four
// listed keys gives its own non-empty help. A key differing in case or by a prefix, and the empty
// key, fall back to the default. An inactive bar shows no text at all.
TEST_F (InfoBarTest, ThePanelsConfigurationGivesItsHelpTexts)
{
    InfoBar helpBar (GloamspirePanel::makeInfoBarConfig());
    helpBar.setSize (696, 32);
    pixels::snapshot (helpBar);
    EXPECT_EQ (helpBar.displayText, GloamspirePanel::defaultHelpText());

    for (const char* key : { "scene", "clear", "proClear", "out" })
    {
        SCOPED_TRACE (key);
        helpBar.setKey (key);
        EXPECT_EQ (helpBar.displayText, GloamspirePanel::helpTextForKey (key));
        EXPECT_TRUE (helpBar.displayText.isNotEmpty());
    }

    for (const char* key : { "Scene", "proScene", "" })
    {
        SCOPED_TRACE (key);
        helpBar.setKey (key);
        EXPECT_EQ (helpBar.displayText, GloamspirePanel::defaultHelpText());
    }

    helpBar.active = false;
    helpBar.updateDisplayText();
    EXPECT_TRUE (helpBar.displayText.isEmpty());
}
} // namespace

namespace
{
// CTest runs this once under a Japanese and once under an English locale.
TEST (InfoBarLanguage, AFreshPanelBarPaintsTheDefaultTextOfTheInterfaceLanguage)
{
    ParvolundTheme::TypefaceLoader typefaces;
    InfoBar bar (GloamspirePanel::makeInfoBarConfig());
    bar.setSize (696, 32);
    // The same font is given to the reference below, so the two drawings can match pixel for
    // pixel.
    bar.font = ParvolundTheme::sansFont (13.5f);

    const auto image = pixels::snapshot (bar);

    const auto expected = juce::String (juce::CharPointer_UTF8 (editortest::expectEnglishInterface()
                                                                    ? "Pick a place, then hover over a knob to see what it changes."
                                                                    : "場面を選んで、ノブにマウスを乗せると、何が変わるかをここに出します"));
    juce::Image reference (juce::Image::ARGB, 696, 32, true);
    {
        juce::Graphics g (reference);
        g.setColour (juce::Colour (0xff8a8888));
        g.setFont (ParvolundTheme::sansFont (13.5f));
        // The reference uses the bar's colour, font, text area, left-centred justification and at
        // most four lines.
        g.drawFittedText (expected, { 32, 4, 650, 24 }, juce::Justification::centredLeft, 4);
    }

    // Right of the dot: the reference's ink, and the bar's pixels against it.
    const juce::Rectangle<int> text (20, 0, 676, 32);
    EXPECT_GT (inkIn (reference, text).count, 100);
    EXPECT_EQ (pixels::countDiffering (image, reference, text), 0);
}
} // namespace
