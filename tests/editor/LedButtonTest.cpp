/*
 * Pixel tests of the panel's LED button. The toggle state, press, hover and enablement together
 * choose the body's gradient, whether the LED and its glow are lit, and the label colour. prepare
 * fixes the size and forces a visual state without any mouse. Ink is found by comparing a column
 * with a plain body column right of the text. The tiny-button test paints directly into an image,
 * so nothing clips to the button's bounds.
 */
#include "editor/GloamspirePanel.h"

#include "tests/support/Pixels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using pixels::pixelIs;

const juce::Colour lime { 0xffc5f636 };
const juce::Colour darkDot { 0xff1b2026 };
const juce::Colour outline { 0xff05070a };
const juce::Colour litText { 0xfff0f0f0 };
const juce::Colour unlitText { 0xffacb4bf };
const juce::Colour dim { 0xff5d6570 };

class LedButtonTest : public ::testing::Test
{
protected:
    // The panel's 104 x 28 TALK button: LED centre (12.5, 14), label box (24.5, 0.5, 79, 27).
    static void prepare (GloamspirePanel::LedButton& button, bool on, bool enabled, juce::Button::ButtonState state)
    {
        button.setSize (104, 28);
        button.setToggleState (on, juce::dontSendNotification);
        button.setEnabled (enabled);
        button.setState (state);
    }

    ParvolundTheme::TypefaceLoader typefaces;
};

// Each row gives the body's top and bottom colours at column 90, whether the LED is lit, and the
// expected label colour. All disabled rows share the off, normal body, whatever their toggle or
// button state.
TEST_F (LedButtonTest, BodyLedAndTextFollowToggleStatePressHoverAndEnablement)
{
    using State = juce::Button::ButtonState;

    const struct
    {
        bool on;
        bool enabled;
        State state;
        juce::uint32 top;
        juce::uint32 bottom;
        bool lit;
        juce::Colour text;
    } rows[] = {
        { true, true, State::buttonNormal, 0xff34402a, 0xff1e2618, true, litText },
        { true, true, State::buttonDown, 0xff2d3724, 0xff1a2114, true, litText },
        { true, true, State::buttonOver, 0xff434e39, 0xff2e3629, true, litText },
        { false, true, State::buttonNormal, 0xff2a313a, 0xff181d23, false, unlitText },
        { false, true, State::buttonDown, 0xff242a32, 0xff14191e, false, unlitText },
        { false, true, State::buttonOver, 0xff394048, 0xff292d33, false, unlitText },
        // Disabled: unlit whatever the toggle state, and never pressed or hovered.
        { true, false, State::buttonNormal, 0xff2a313a, 0xff181d23, false, dim },
        { true, false, State::buttonDown, 0xff2a313a, 0xff181d23, false, dim },
        { false, false, State::buttonOver, 0xff2a313a, 0xff181d23, false, dim },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.on ? "on" : "off") + (row.enabled ? ", enabled" : ", disabled") + ", state "
                      + juce::String (static_cast<int> (row.state)));
        GloamspirePanel::LedButton button ("talkButton", "TALK", {});
        prepare (button, row.on, row.enabled, row.state);

        const auto image = pixels::snapshot (button);

        // Column 90 lies right of the label and left of the rounded corners.
        EXPECT_TRUE (pixelIs (image, 90, 1, juce::Colour (row.top), 1));
        EXPECT_TRUE (pixelIs (image, 90, 26, juce::Colour (row.bottom), 1));
        // Columns 0 and 103 are the button's outer edges, drawn in the outline colour.
        EXPECT_TRUE (pixelIs (image, 0, 14, outline, 1));
        EXPECT_TRUE (pixelIs (image, 103, 14, outline, 1));

        // The dot fills (7.5, 9, 10, 10); the glow (3.5, 5, 18, 18) shows around it only when lit.
        EXPECT_TRUE (pixelIs (image, 12, 13, row.lit ? lime : darkDot, 0));
        const auto body = image.getPixelAt (90, 14);
        // At (5, 14), inside the glow (which spans x 3.5 to 21.5) but outside the dot (x 7.5 to
        // 17.5), a lit LED shows lime at alpha 0x40 over the body, and an unlit one shows the body
        // alone.
        const auto glowOrBody = row.lit ? body.overlaidWith (lime.withAlpha ((juce::uint8) 0x40)) : body;
        EXPECT_TRUE (pixelIs (image, 5, 14, glowOrBody, 2));
        // Row 3 lies above the glow's top at y 5, so it must equal the plain body in that row.
        EXPECT_TRUE (pixelIs (image, 12, 3, image.getPixelAt (90, 3), 0)) << "nothing above the glow";

        // Four times the size, so that whole pixels show the text colour.
        const auto large = pixels::snapshot (button, 4.0f);
        // The label box (24.5, 0.5, 79, 27) times four. Exactly one candidate colour may cover
        // more than 300 pixels there: the row's own.
        const juce::Rectangle<int> labelBox (98, 2, 316, 108);

        for (const auto candidate : { litText, unlitText, dim })
        {
            SCOPED_TRACE (candidate.toString());
            EXPECT_EQ (pixels::countNear (large, labelBox, candidate) > 300, candidate == row.text);
        }
    }
}

TEST_F (LedButtonTest, TheLabelStartsRightOfTheLed)
{
    GloamspirePanel::LedButton button ("talkButton", "TALK", {});
    prepare (button, false, true, juce::Button::buttonNormal);
    const auto image = pixels::snapshot (button);

    int firstInk = -1;

    // Scans right from column 18, just past the dot's edge at 17.5. The break ends only the inner
    // loop, and the outer condition then stops the scan. The first difference must fall within 24
    // to 27, around the label box's left edge at 24.5.
    for (int x = 18; x < 100 && firstInk < 0; ++x)
        for (int y = 2; y < 26; ++y)
            if (image.getPixelAt (x, y) != image.getPixelAt (90, y))
            {
                firstInk = x;
                break;
            }

    EXPECT_GE (firstInk, 24);
    EXPECT_LE (firstInk, 27);
}

TEST_F (LedButtonTest, ASubLabelFollowsTheLabelAfterOneSpace)
{
    GloamspirePanel::LedButton button ("talkButton", "TALK", "voice");
    prepare (button, true, true, juce::Button::buttonNormal);
    button.setSize (200, 28);
    const auto image = pixels::snapshot (button);

    // The expected positions assume the label is set in this font, measured from the label box's
    // left at 24.5.
    const auto font = ParvolundTheme::monoBoldFont (12.0f);
    const auto labelEnd = 24.5f + font.getStringWidthFloat ("TALK");
    const auto subLabelStart = 24.5f + font.getStringWidthFloat ("TALK ");

    auto columnHasInk = [&image] (int x)
    {
        for (int y = 2; y < 26; ++y)
            if (image.getPixelAt (x, y) != image.getPixelAt (196, y))
                return true;

        return false;
    };

    // The space between the two texts stays empty; the sub-label starts right after it.
    for (int x = static_cast<int> (std::ceil (labelEnd)) + 1; x < static_cast<int> (subLabelStart); ++x)
        EXPECT_FALSE (columnHasInk (x)) << "column " << x;

    bool subLabelInk = false;

    for (int x = static_cast<int> (subLabelStart); x < static_cast<int> (subLabelStart) + 4; ++x)
        subLabelInk = subLabelInk || columnHasInk (x);

    EXPECT_TRUE (subLabelInk);
    // The button is on, so at four times the size more than 100 pixels right of the sub-label's
    // start must be in the lit text colour.
    EXPECT_GT (pixels::countNear (pixels::snapshot (button, 4.0f), { static_cast<int> (subLabelStart * 4.0f), 2, 200, 108 }, litText), 100);
}

TEST_F (LedButtonTest, ATinyButtonStillPaintsItsLedOnItsCentre)
{
    // With a body of 0 x 0 the LED's centre is (12.5, 0.5); painted without clipping to the
    // button, the dot shows there.
    for (const int size : { 1, 0 })
    {
        for (const bool on : { false, true })
        {
            SCOPED_TRACE (juce::String (size) + (on ? " on" : " off"));
            GloamspirePanel::LedButton button ("talkButton", "TALK", {});
            button.setSize (size, size);
            button.setToggleState (on, juce::dontSendNotification);

            juce::Image image (juce::Image::ARGB, 40, 20, true);
            {
                juce::Graphics g (image);
                // Painted straight into a 40 x 20 image rather than through a snapshot, so the
                // drawing is not clipped to the 0 or 1 px bounds.
                static_cast<juce::Component&> (button).paint (g);
            }

            EXPECT_TRUE (pixelIs (image, 12, 0, on ? lime : darkDot, 0));
            EXPECT_TRUE (pixelIs (image, 12, 2, on ? lime : darkDot, 0));
            EXPECT_EQ (image.getPixelAt (12, 6).getAlpha(), on ? 0x40 : 0);
            EXPECT_EQ (image.getPixelAt (30, 0).getAlpha(), 0) << "no label in a box of negative width";
        }
    }
}
} // namespace
