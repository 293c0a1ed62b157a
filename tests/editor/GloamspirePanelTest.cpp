/*
 * Tests the plug-in's editor panel through the fixture's panel and processor: child layout and
 * stacking order, scene buttons, knobs and their value texts, the locked CLEAR knob, hover help
 * keys, the timer tick's repaints, and the meter and view against references built alone. Mouse
 * handlers are called directly with made-up events, and timerCallback stands in for the panel's
 * timer. HostLog records what the host is told, and dispatchPendingMessages runs queued messages
 * before the log is read, so clicks handled through the message queue are counted too. The last
 * test checks that panels opened and closed on one processor leave its saved state unchanged.
 */
#include "editor/GloamspirePanel.h"
#include "editor/GsKnob.h"
#include "editor/HelpTexts.h"
#include "editor/SceneInfo.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/PanelTestSupport.h"
#include "tests/support/MessagePump.h"
#include "tests/support/MouseEvents.h"
#include "tests/support/Pixels.h"
#include "tests/support/RepaintRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{

// Band edge colour that the meter test expects; it equals the bandColour of
// editortest::panelStyle.
const juce::Colour cyan { 0xff36d6e7 };

/** What the host hears of the processor's parameters: gestures and values, in order. */
class HostLog : public juce::AudioProcessorListener
{
public:
    // Registers itself at construction, so it logs only what happens after it exists; a log made
    // after a setup call does not see that call.
    explicit HostLog (juce::AudioProcessor& processorToWatch)
        : processor (processorToWatch)
    {
        processor.addListener (this);
    }

    // Removing the listener here lets a log scoped to one loop pass stop recording when that pass
    // ends, so each row starts with an empty log.
    ~HostLog() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        // Four decimals make normalised values comparable as text: scene choice 1 of the four
        // choices 0..3 reads "0.3333", and a 0..100 parameter at 50 reads "0.5000".
        events.push_back ("value " + std::to_string (index) + " " + juce::String (value, 4).toStdString());
    }

    // Other change notifications are ignored, so events holds only gestures and parameter values.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    // A gesture's begin and end are logged with the parameter index, so a test can check that a
    // value arrives between its own begin and end.
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        events.push_back ("begin " + std::to_string (index));
    }

    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        events.push_back ("end " + std::to_string (index));
    }

    // Kept in arrival order; tests compare the whole vector, so an extra or missing event fails
    // them.
    std::vector<std::string> events;

private:
    juce::AudioProcessor& processor;
};

// With the left button held, as in the panel's drags.
juce::MouseEvent mouseEventOn (juce::Component& component, juce::Point<float> position, juce::Point<float> downPosition = {}, bool dragged = false)
{
    // The left-button modifier is set on every event, down, drag, up and double-click alike, as
    // with a button held through the whole gesture.
    return makeMouseEvent (&component, position, downPosition, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1, dragged);
}

/** True when the scene button shows the selected look (its cyan outline). */
bool looksSelected (GloamspirePanel::SceneButton& button)
{
    // Samples the left edge at half of the 52 px button height, where the outline runs; only a
    // strongly green and blue pixel is required, not an exact colour.
    const auto outline = pixels::snapshot (button).getPixelAt (0, 26);
    return outline.getGreen() > 150 && outline.getBlue() > 150;
}

class GloamspirePanelTest : public paneltest::PanelFixture
{
protected:
    // In the order of SceneNames::all, so character i of selectedButtons belongs to scene i.
    static constexpr const char* sceneIds[] = { "scene-studio", "scene-karaoke", "scene-live", "scene-hall", "scene-cathedral", "scene-dream" };

    /** Which scene buttons show the selected look, as a string of 0s and 1s. */
    std::string selectedButtons()
    {
        // A button that is not found adds no character, so the string comes out short and any
        // comparison with a six-character pattern fails.
        std::string shown;

        for (const auto* id : sceneIds)
            if (auto* button = child<GloamspirePanel::SceneButton> (id))
                shown += looksSelected (*button) ? '1' : '0';

        // For example "000100" means only HALL, scene 3, shows the selected look.
        return shown;
    }

    /** The description lines that the panel draws now, as glyphs of the scene description font. */
    std::vector<int> drawnDescription()
    {
        // The canvas has the panel's 720 x 440 size and records glyphs instead of pixels, so the
        // comparison is of the text drawn, not of how it renders.
        RecordingCanvas canvas (720, 440);
        panel.drawSceneDescription (canvas.g);
        return paneltest::numbersOf (canvas.context.glyphs);
    }

    std::vector<int> descriptionOf (int row)
    {
        // Builds what the panel should draw for a row of sceneInfos: both description lines in the
        // current interface language, shaped in the 12 pt sans font and joined in drawing order.
        const auto& info = sceneInfos[static_cast<size_t> (row)];
        const auto font = ParvolundTheme::sansFont (12.0f);
        auto glyphs = paneltest::glyphsOf (pickText (info.descriptionJa1, info.descriptionEn1), font);
        const auto second = paneltest::glyphsOf (pickText (info.descriptionJa2, info.descriptionEn2), font);
        glyphs.insert (glyphs.end(), second.begin(), second.end());
        return glyphs;
    }
};

//==============================================================================
TEST_F (GloamspirePanelTest, ChildrenSitAtTheirPlacesInStackingOrder)
{
    // Rows follow child index order, bounds in the panel's 720 x 440 design coordinates.
    const struct
    {
        const char* id;
        juce::Rectangle<int> bounds;
    } rows[] = {
        // From the bottom of the stack to the top.
        { "space", { 208, 262, 80, 80 } },
        { "size", { 292, 262, 80, 80 } },
        { "tone", { 376, 262, 80, 80 } },
        { "echo", { 460, 262, 80, 80 } },
        { "clear", { 544, 262, 80, 80 } },
        { "scene-studio", { 20, 128, 76, 52 } },
        { "scene-karaoke", { 104, 128, 76, 52 } },
        { "scene-live", { 20, 188, 76, 52 } },
        { "scene-hall", { 104, 188, 76, 52 } },
        { "scene-cathedral", { 20, 248, 76, 52 } },
        { "scene-dream", { 104, 248, 76, 52 } },
        { "talkButton", { 604, 8, 104, 28 } },
        { "reverbView", { 208, 124, 416, 120 } },
        { "outMeter", { 656, 124, 40, 260 } },
        { "infoBar", { 12, 48, 696, 32 } },
        { "presetBar", { 266, 10, 288, 24 } },
    };

    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 0, 720, 440));
    // Asserting the count first keeps the loop from reading past the table.
    ASSERT_EQ (panel.getNumChildComponents(), static_cast<int> (std::size (rows)));

    for (int i = 0; i < panel.getNumChildComponents(); ++i)
    {
        const auto& row = rows[i];
        SCOPED_TRACE (row.id);
        const auto* component = panel.getChildComponent (i);
        // Child index order is stacking order, so a later row paints above every row before it.
        EXPECT_EQ (component->getComponentID(), row.id);
        EXPECT_EQ (component->getBounds(), row.bounds);
        EXPECT_TRUE (component->isVisible());
    }

    // The help strip, the view and the locked controls never take the mouse from the panel.
    for (const auto* id : { "infoBar", "reverbView", "clear", "scene-cathedral", "scene-dream" })
    {
        SCOPED_TRACE (id);
        // Both flags start true, so a false reading can only come from the component's own
        // setting.
        bool self = true;
        bool children = true;
        panel.findChildWithID (id)->getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self);
        EXPECT_FALSE (children);
    }
}

TEST_F (GloamspirePanelTest, SceneButtonsNameTheirScenesAndLockTheProScenes)
{
    const struct
    {
        const char* id;
        const char* name;
        bool locked;
    } rows[] = {
        { "scene-studio", "sceneSTUDIO", false },
        { "scene-karaoke", "sceneKARAOKE", false },
        { "scene-live", "sceneLIVE", false },
        { "scene-hall", "sceneHALL", false },
        { "scene-cathedral", "sceneCATHEDRAL", true },
        { "scene-dream", "sceneDREAM", true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.id);
        auto* button = child<GloamspirePanel::SceneButton> (row.id);
        ASSERT_NE (button, nullptr);

        // Each button is named "scene" followed by its name in SceneNames::all.
        EXPECT_EQ (button->getName(), row.name);
        EXPECT_EQ (button->isEnabled(), ! row.locked);
        EXPECT_EQ (button->onClick == nullptr, row.locked);
        // The badge is in button coordinates: x 44..73 fits inside the 76 px wide button.
        EXPECT_EQ (button->badgeBounds, row.locked ? juce::Rectangle<int> (44, 1, 30, 14) : juce::Rectangle<int>());

        // A click on a locked button lands on the panel itself.
        const auto centre = button->getBounds().getCentre();
        // A locked button does not take clicks, so the hit test at its centre falls through to the
        // panel.
        EXPECT_EQ (panel.getComponentAt (centre), row.locked ? static_cast<juce::Component*> (&panel) : button);
    }
}

TEST_F (GloamspirePanelTest, KnobsFollowTheirParametersAndShowWholeNumbers)
{
    for (const auto* id : { "space", "size", "tone", "echo" })
    {
        SCOPED_TRACE (id);
        auto* knob = child<GsKnob> (id);
        ASSERT_NE (knob, nullptr);
        auto* parameter = processor.apvts.getParameter (id);

        EXPECT_EQ (knob->getName(), id);
        EXPECT_EQ (knob->accentKind, ParvolundKnob::AccentKind::cyan);
        EXPECT_TRUE (knob->isEnabled());
        EXPECT_EQ (knob->getMinimum(), 0.0);
        EXPECT_EQ (knob->getMaximum(), 100.0);
        EXPECT_EQ (knob->getInterval(), 1.0);
        // The knob starts at the parameter's current value in the 0..100 range.
        EXPECT_EQ (knob->getValue(), parameter->convertFrom0to1 (parameter->getValue()));

        // Host automation moves the knob at once.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (73.0f));
        // Checked without running the message queue: host automation reaches the knob in the same
        // call.
        EXPECT_EQ (knob->getValue(), 73.0);
        EXPECT_EQ (knob->getValueText(), "73");
    }
}

TEST_F (GloamspirePanelTest, ValueTextsRoundToWholeNumbersHalvesAwayFromZero)
{
    const struct
    {
        double value;
        const char* text;
    } rows[] = {
        { 49.6, "50" },
        { 49.4, "49" },
        { 49.5, "50" },
        { 2.5, "3" },
        { -2.5, "-3" },
        { -0.4, "0" },
        { 100.0, "100" },
    };

    // Halves round away from zero, 2.5 to "3" and -2.5 to "-3"; -0.4 rounds to "0", not "-0".
    for (const auto& row : rows)
        EXPECT_EQ (integerValueText (row.value), row.text) << row.value;

    // The locked knob has no steps, so its value text shows the rounding too.
    auto* clear = child<GsKnob> ("clear");
    ASSERT_NE (clear, nullptr);
    // With an interval of 0 the value stays 49.6, so only the text rounds it.
    clear->setValue (49.6, juce::dontSendNotification);
    EXPECT_EQ (clear->getValueText(), "50");
    clear->setValue (49.4, juce::dontSendNotification);
    EXPECT_EQ (clear->getValueText(), "49");
}

TEST_F (GloamspirePanelTest, TheClearKnobIsLockedAtZeroWithoutAParameter)
{
    auto* clear = child<GsKnob> ("clear");
    ASSERT_NE (clear, nullptr);

    EXPECT_EQ (clear->getName(), "clear");
    EXPECT_EQ (clear->accentKind, ParvolundKnob::AccentKind::lime);
    EXPECT_FALSE (clear->isEnabled());
    EXPECT_EQ (clear->getValue(), 0.0);
    EXPECT_EQ (clear->getValueText(), "0");
    EXPECT_EQ (clear->getMinimum(), 0.0);
    EXPECT_EQ (clear->getMaximum(), 100.0);
    EXPECT_EQ (clear->getInterval(), 0.0);
    EXPECT_EQ (processor.apvts.getParameter ("clear"), nullptr);

    // It cannot be dragged or edited: a drag and a double-click leave it as it is.
    HostLog host (processor);
    // A 40 px upward drag from the centre, which would move an enabled knob by 16 of its 100
    // steps.
    clear->mouseDown (mouseEventOn (*clear, { 40.0f, 40.0f }, { 40.0f, 40.0f }));
    clear->mouseDrag (mouseEventOn (*clear, { 40.0f, 0.0f }, { 40.0f, 40.0f }, true));
    clear->mouseUp (mouseEventOn (*clear, { 40.0f, 0.0f }, { 40.0f, 40.0f }, true));
    clear->mouseDoubleClick (mouseEventOn (*clear, { 40.0f, 40.0f }));
    dispatchPendingMessages();

    EXPECT_EQ (clear->getValue(), 0.0);
    // Sixteen is the count of the layout table; a value field opened by the double-click would add
    // a child.
    EXPECT_EQ (panel.getNumChildComponents(), 16) << "no value field opened";
    EXPECT_TRUE (host.events.empty());
}

TEST_F (GloamspirePanelTest, DraggingAKnobMovesItsParameterWithAGesture)
{
    auto* size = child<GsKnob> ("size");
    ASSERT_NE (size, nullptr);
    auto* parameter = processor.apvts.getParameter ("size");
    // Set to 40 before the log exists, so this write is not part of the expected events.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (40.0f));
    const auto index = parameter->getParameterIndex();

    HostLog host (processor);

    // The kit's knob takes 250 px of vertical drag for its whole range: 25 px up is +10.
    size->mouseDown (mouseEventOn (*size, { 40.0f, 40.0f }, { 40.0f, 40.0f }));
    size->mouseDrag (mouseEventOn (*size, { 40.0f, 15.0f }, { 40.0f, 40.0f }, true));
    size->mouseUp (mouseEventOn (*size, { 40.0f, 15.0f }, { 40.0f, 40.0f }, true));

    const std::vector<std::string> expected {
        "begin " + std::to_string (index),
        "value " + std::to_string (index) + " 0.5000",
        "end " + std::to_string (index),
    };
    EXPECT_EQ (host.events, expected);
    // Worked through: 25 px of 250 is a tenth of 0..100, so 40 becomes 50, normalised 0.5 as
    // logged.
    EXPECT_EQ (processor.apvts.getRawParameterValue ("size")->load(), 50.0f);
}

TEST_F (GloamspirePanelTest, TalkButtonTogglesItsParameterAsOneGesture)
{
    auto* talk = child<GloamspirePanel::LedButton> ("talkButton");
    ASSERT_NE (talk, nullptr);
    auto* parameter = processor.apvts.getParameter ("talk");
    const auto index = parameter->getParameterIndex();
    ASSERT_FALSE (talk->getToggleState());

    HostLog host (processor);
    // The click is handled through the message queue, so the queue must run before the log is
    // read.
    talk->triggerClick();
    dispatchPendingMessages();

    const std::vector<std::string> expected {
        "begin " + std::to_string (index),
        "value " + std::to_string (index) + " 1.0000",
        "end " + std::to_string (index),
    };
    EXPECT_EQ (host.events, expected);
    EXPECT_TRUE (talk->getToggleState());

    // And the host switches it back.
    parameter->setValueNotifyingHost (0.0f);
    EXPECT_FALSE (talk->getToggleState());
}

//==============================================================================
TEST_F (GloamspirePanelTest, HoverRegionsGiveTheirHelpKeys)
{
    // Each row is a panel point and its key. The view covers x 208..623 and y 124..243, because
    // 208 + 416 = 624 and 124 + 120 = 244 fall outside it; (96, 150) lies in the 8 px gap between
    // STUDIO (x 20..95) and KARAOKE (x 104..179) and gives no key.
    const struct
    {
        int x;
        int y;
        const char* key;
    } rows[] = {
        // Reverb view; its edges are half-open.
        { 208, 124, "view" },
        { 623, 243, "view" },
        { 624, 124, "" },
        { 208, 244, "" },
        // Scene buttons: the locked ones explain themselves first.
        { 20, 128, "scene" },
        { 179, 239, "scene" },
        { 96, 150, "" },
        { 20, 248, "proScene" },
        { 179, 299, "proScene" },
        { 100, 300, "" },
        // The description under the buttons.
        { 20, 308, "scene" },
        { 179, 363, "scene" },
        { 100, 364, "" },
        // Knobs, captions and sub-captions.
        { 208, 262, "space" },
        { 287, 341, "space" },
        { 250, 360, "space" },
        { 250, 385, "space" },
        { 250, 386, "" },
        { 288, 300, "" },
        { 292, 262, "size" },
        { 330, 375, "size" },
        { 376, 300, "tone" },
        { 455, 369, "tone" },
        { 460, 300, "echo" },
        { 539, 385, "echo" },
        // The locked CLEAR knob, its captions and its badge never give "clear".
        { 544, 262, "proClear" },
        { 600, 360, "proClear" },
        { 600, 380, "proClear" },
        { 584, 392, "proClear" },
        { 623, 411, "proClear" },
        { 624, 411, "" },
        { 583, 400, "" },
        // The top row.
        { 266, 10, "preset" },
        { 553, 33, "preset" },
        { 554, 10, "" },
        { 604, 8, "talk" },
        { 707, 35, "talk" },
        { 708, 8, "" },
        // The meter and its caption.
        { 656, 124, "out" },
        { 695, 383, "out" },
        { 644, 392, "out" },
        { 707, 407, "out" },
        { 650, 200, "" },
        { 700, 420, "" },
        // Titles and the help strip itself explain nothing.
        { 30, 110, "" },
        { 100, 60, "" },
        { 0, 0, "" },
    };

    auto* infoBar = child<InfoBar> ("infoBar");
    ASSERT_NE (infoBar, nullptr);

    for (const auto& row : rows)
    {
        SCOPED_TRACE ("(" + juce::String (row.x) + ", " + juce::String (row.y) + ")");

        // Start from another key, so that every row has to set its own.
        panel.updateInfoKey ({ 604, 8 });
        // After the reset to the talk button, this point alone decides the key.
        panel.updateInfoKey ({ row.x, row.y });

        EXPECT_EQ (infoBar->key, row.key);

        // The strip shows the key's text, or its default text for a key without one.
        const auto text = GloamspirePanel::helpTextForKey (row.key);
        // An empty key, or one without help text, shows the default text.
        EXPECT_EQ (infoBar->displayText, text.isEmpty() ? GloamspirePanel::defaultHelpText() : text);
    }
}

TEST_F (GloamspirePanelTest, MovingWithinARegionDoesNotRepaintTheHelpStrip)
{
    auto* infoBar = child<InfoBar> ("infoBar");
    ASSERT_NE (infoBar, nullptr);
    // (300, 300) is on the SIZE knob; (301, 301) and its caption at (330, 380) keep the key
    // "size", while (400, 300) is on TONE, the only change of key.
    panel.updateInfoKey ({ 300, 300 });

    RepaintRecorder repaints (*infoBar);
    panel.updateInfoKey ({ 301, 301 });
    panel.updateInfoKey ({ 330, 380 });
    EXPECT_EQ (repaints.count(), 0);

    panel.updateInfoKey ({ 400, 300 });
    EXPECT_EQ (repaints.count(), 1);
}

TEST_F (GloamspirePanelTest, MouseOverChildrenSetsTheKeyAndLeavingThePanelClearsIt)
{
    auto* infoBar = child<InfoBar> ("infoBar");
    auto* tone = child<GsKnob> ("tone");
    auto* view = child<GloamspirePanel::ReverbView> ("reverbView");
    ASSERT_TRUE (infoBar != nullptr && tone != nullptr && view != nullptr);

    // Events of a child arrive in the child's coordinates.
    panel.mouseEnter (mouseEventOn (*tone, { 10.0f, 10.0f }));
    EXPECT_EQ (infoBar->key, "tone");

    panel.mouseMove (mouseEventOn (*view, { 5.0f, 5.0f }));
    EXPECT_EQ (infoBar->key, "view");

    // Leaving the view for the panel (or for another child) keeps the key; the next enter or
    // move sets the new one.
    panel.mouseExit (mouseEventOn (*view, { 5.0f, 125.0f }));
    EXPECT_EQ (infoBar->key, "view");

    panel.mouseEnter (mouseEventOn (panel, { 100.0f, 60.0f }));
    EXPECT_EQ (infoBar->key, "");

    panel.mouseMove (mouseEventOn (*tone, { 40.0f, 40.0f }));
    EXPECT_EQ (infoBar->key, "tone");

    // Leaving the panel, whether from itself or straight out of a child, clears the key.
    for (const auto& outside : { juce::Point<float> (-1.0f, 300.0f), juce::Point<float> (720.0f, 300.0f), juce::Point<float> (300.0f, 440.0f) })
    {
        SCOPED_TRACE (outside.toString());
        panel.mouseMove (mouseEventOn (*tone, { 40.0f, 40.0f }));
        ASSERT_EQ (infoBar->key, "tone");
        // Each point lies just outside the 720 x 440 panel: left of x 0, at x 720, at y 440.
        panel.mouseExit (mouseEventOn (panel, outside));
        EXPECT_EQ (infoBar->key, "");
    }

    panel.mouseMove (mouseEventOn (*tone, { 40.0f, 40.0f }));
    // (40, -300) in TONE's coordinates is y -38 on the panel, above it, so this exit leaves the
    // panel straight from a child.
    panel.mouseExit (mouseEventOn (*tone, { 40.0f, -300.0f }));
    EXPECT_EQ (infoBar->key, "");
    EXPECT_EQ (infoBar->displayText, GloamspirePanel::defaultHelpText());
}

//==============================================================================
TEST_F (GloamspirePanelTest, ClickingASceneSendsOneGestureEvenWhenItIsSelected)
{
    // Normalised scene values are index / 3: 0, 0.3333, 0.6667 and 1 for the four choices.
    const auto index = sceneParameter().getParameterIndex();
    const struct
    {
        const char* id;
        const char* value;
        const char* selected;
    } rows[] = {
        { "scene-studio", "0.0000", "100000" },
        { "scene-karaoke", "0.3333", "010000" },
        { "scene-karaoke", "0.3333", "010000" }, // already selected
        { "scene-live", "0.6667", "001000" },
        { "scene-hall", "1.0000", "000100" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.id);
        auto* button = child<GloamspirePanel::SceneButton> (row.id);
        ASSERT_NE (button, nullptr);

        HostLog host (processor);
        // The already selected KARAOKE row still expects a full begin, value and end.
        button->triggerClick();
        dispatchPendingMessages();

        const std::vector<std::string> expected {
            "begin " + std::to_string (index),
            "value " + std::to_string (index) + " " + row.value,
            "end " + std::to_string (index),
        };
        EXPECT_EQ (host.events, expected);

        // The buttons and the description follow at once, without waiting for the timer.
        EXPECT_EQ (selectedButtons(), row.selected);
    }
}

TEST_F (GloamspirePanelTest, LockedAndUnknownScenesSendNothing)
{
    HostLog host (processor);
    const auto before = sceneParameter().getIndex();

    for (const auto* id : { "scene-cathedral", "scene-dream" })
    {
        auto* button = child<GloamspirePanel::SceneButton> (id);
        ASSERT_NE (button, nullptr);
        button->triggerClick();
    }

    // Runs the queue so a click handled there would already be in the log.
    dispatchPendingMessages();

    // The parameter has no CATHEDRAL or DREAM choice, nor any row past the table.
    for (const auto row : { 4, 5, 6, -1 })
        panel.selectScene (row);

    EXPECT_TRUE (host.events.empty());
    EXPECT_EQ (sceneParameter().getIndex(), before);
}

TEST_F (GloamspirePanelTest, AHostSetSceneShowsWithinOneTick)
{
    // A fresh instance starts on HALL, shown from the constructor's tick on.
    EXPECT_EQ (panel.sceneIndexFromParameter(), 3);
    EXPECT_EQ (selectedButtons(), "000100");
    EXPECT_EQ (drawnDescription(), descriptionOf (3));

    for (const auto choice : { 0, 2, 1, 3 })
    {
        SCOPED_TRACE (choice);
        hostSetsScene (choice);
        EXPECT_EQ (panel.sceneIndexFromParameter(), choice);

        // One direct tick is all the panel gets to show the host's choice.
        panel.timerCallback();
        // Builds the expected pattern, for example "001000" for choice 2.
        std::string expected (6, '0');
        expected[static_cast<size_t> (choice)] = '1';
        EXPECT_EQ (selectedButtons(), expected);
        EXPECT_EQ (drawnDescription(), descriptionOf (choice));
    }
}

TEST_F (GloamspirePanelTest, APanelOpenedOnAnotherSceneShowsItBeforeItsFirstPaint)
{
    GloamspireProcessor other;
    auto& scene = *dynamic_cast<juce::AudioParameterChoice*> (other.apvts.getParameter ("scene"));
    // Set to KARAOKE before the panel exists; no tick runs below, so the panel's constructor must
    // show the scene itself.
    scene.setValueNotifyingHost (scene.convertTo0to1 (1.0f));

    GloamspirePanel fresh (other);
    auto* karaoke = dynamic_cast<GloamspirePanel::SceneButton*> (fresh.findChildWithID ("scene-karaoke"));
    auto* hall = dynamic_cast<GloamspirePanel::SceneButton*> (fresh.findChildWithID ("scene-hall"));
    ASSERT_TRUE (karaoke != nullptr && hall != nullptr);
    EXPECT_TRUE (looksSelected (*karaoke));
    EXPECT_FALSE (looksSelected (*hall));
}

//==============================================================================
TEST_F (GloamspirePanelTest, ATickRepaintsTheViewAlwaysAndTheSceneAreasOnlyOnAChange)
{
    // Records the panel's own repaint areas, each tick separately.
    RepaintRecorder repaints (panel);

    for (int tick = 0; tick < 3; ++tick)
    {
        repaints.areas.clear();
        panel.timerCallback();
        // Without a scene change a tick repaints only the reverb view's bounds.
        EXPECT_EQ (repaints.areas, std::vector<juce::Rectangle<int>> { juce::Rectangle<int> (208, 124, 416, 120) }) << "tick " << tick;
    }

    // From HALL to STUDIO: the two buttons that change and the description area.
    hostSetsScene (0);
    repaints.areas.clear();
    panel.timerCallback();

    // The view, the newly selected STUDIO, the formerly selected HALL and the 160 x 56 description
    // area at y 308..363, the span the hover rows give as "scene".
    const std::vector<juce::Rectangle<int>> expected {
        { 208, 124, 416, 120 },
        { 20, 128, 76, 52 },
        { 104, 188, 76, 52 },
        { 20, 308, 160, 56 },
    };
    EXPECT_EQ (repaints.areas, expected);
}

TEST_F (GloamspirePanelTest, TheMeterAndTheViewShowWhatTheProcessorReports)
{
    auto* meter = child<GradientMeter> ("outMeter");
    auto* view = child<GloamspirePanel::ReverbView> ("reverbView");
    ASSERT_TRUE (meter != nullptr && view != nullptr);

    // Read before any audio, to show that the tone below changes it.
    const auto levelShownBefore = processor.getOutputLevelDb();

    // Audio passes through the processor, as a host plays it.
    processor.prepareToPlay (48000.0, 480);
    juce::AudioBuffer<float> buffer (2, 480);
    juce::MidiBuffer midi;

    // Twenty blocks of 480 at 48 kHz are 9600 samples, five full 40 ms meter windows of 1920
    // samples; the phase runs on across blocks because the index is block * 480 + i.
    for (int block = 0; block < 20; ++block)
    {
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (channel, i, 0.25f * std::sin (0.06f * static_cast<float> (block * 480 + i)));

        processor.processBlock (buffer, midi);
    }

    const auto previousLevel = processor.getOutputLevelDb();
    // Without this change the comparisons below would pass even if the panel never read the
    // processor.
    ASSERT_GE (std::abs (previousLevel - levelShownBefore), 1.0f) << "the tone must move the output level";
    RepaintRecorder viewRepaints (*view);
    RepaintRecorder meterRepaints (*meter);
    panel.timerCallback();

    // The meter shows the reported level on the panel's scale: the same pixels as a meter set up
    // alone with that style, band and level.
    GradientMeter reference;
    reference.setStyle (editortest::panelStyle());
    // The target band that the panel gives its meter, -21 to -15 dB.
    reference.setTargetBand (-21.0f, -15.0f);
    reference.setLevelDb (processor.getOutputLevelDb());
    reference.setSize (40, 260);

    const auto shown = pixels::snapshot (*meter);
    const auto expected = pixels::snapshot (reference);
    // Every fifth row and third column, with no tolerance.
    for (int y = 0; y < 260; y += 5)
        for (int x = 0; x < 40; x += 3)
            ASSERT_TRUE (pixels::pixelIs (shown, x, y, expected.getPixelAt (x, y), 0));

    // A view fed the processor's histories directly; it is added only while it is snapshotted and
    // then removed, so the panel again has its sixteen children.
    GloamspirePanel::ReverbView referenceView;
    float inputHistory[GloamspireProcessor::meterHistorySize] {};
    float wetHistory[GloamspireProcessor::meterHistorySize] {};
    processor.getMeterHistory (inputHistory, wetHistory);
    referenceView.setHistories (inputHistory, wetHistory);
    referenceView.setBounds (view->getBounds());
    panel.addChildComponent (referenceView);

    const auto shownView = pixels::snapshot (*view);
    const auto expectedView = pixels::snapshot (referenceView);
    panel.removeChildComponent (&referenceView);

    for (int y = 0; y < 120; y += 3)
        for (int x = 0; x < 416; x += 4)
            ASSERT_TRUE (pixels::pixelIs (shownView, x, y, expectedView.getPixelAt (x, y), 0));

    // The first tick after audio repaints the view once and the meter once for its new level.
    EXPECT_EQ (viewRepaints.count(), 1);
    EXPECT_EQ (meterRepaints.count(), 1);

    // Ticks without new audio: the view is handed its histories again, the unchanged meter rests.
    panel.timerCallback();
    panel.timerCallback();
    // Two more ticks repaint the view twice more, but the unchanged level leaves the meter at one.
    EXPECT_EQ (viewRepaints.count(), 3);
    EXPECT_EQ (meterRepaints.count(), 1);
}

TEST_F (GloamspirePanelTest, TheMeterRepaintsOnlyForAMoveOfAtLeastATwentiethOfADecibel)
{
    auto* meter = child<GradientMeter> ("outMeter");
    ASSERT_NE (meter, nullptr);
    // Set before the recorder exists, so this move is not counted.
    meter->setLevelDb (-30.0f);

    RepaintRecorder repaints (*meter);
    // A move of 0.04 dB is below a twentieth, so no repaint; -29.9 is 0.1 dB away and repaints.
    meter->setLevelDb (-30.04f);
    EXPECT_EQ (repaints.count(), 0);
    meter->setLevelDb (-29.9f);
    EXPECT_EQ (repaints.count(), 1);

    // A level that is not a number shows as one decibel below the panel's scale: an empty bar.
    const auto empty = [&]
    {
        const auto image = pixels::snapshot (*meter);
        // (20, 250) lies near the bottom of the 260 px meter, under any bar that shows, so only an
        // empty bar leaves it the track colour.
        return pixels::pixelIs (image, 20, 250, juce::Colour (0xff06090c), 0);
    };

    EXPECT_FALSE (empty());
    meter->setLevelDb (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (repaints.count(), 2);
    EXPECT_TRUE (empty());
    meter->setLevelDb (-61.0f);
    // -61 dB equals the level that the NaN was shown as, so nothing moves.
    EXPECT_EQ (repaints.count(), 2) << "-61 dB is what the NaN was shown as";
    meter->setLevelDb (-60.5f);
    EXPECT_EQ (repaints.count(), 3);
    meter->setLevelDb (std::numeric_limits<float>::infinity());
    // Positive infinity is also shown as an empty bar, yet it still repaints.
    EXPECT_EQ (repaints.count(), 4);
    EXPECT_TRUE (empty());
}

TEST_F (GloamspirePanelTest, TheMeterMarksMinus21ToMinus15DecibelsOnAMinus60To0Scale)
{
    auto* meter = child<GradientMeter> ("outMeter");
    ASSERT_NE (meter, nullptr);
    // Far below the -60 dB floor, so no bar covers the band.
    meter->setLevelDb (-100.0f);
    const auto image = pixels::snapshot (*meter);

    // Band edges at rows 65 and 90 in opaque cyan; the band's fill between them.
    for (const auto y : { 65, 90 })
        EXPECT_TRUE (pixels::pixelIs (image, 20, y, cyan, 0)) << y;

    const auto track = juce::Colour (0xff06090c);
    // One step of tolerance covers rounding in the alpha blend.
    EXPECT_TRUE (pixels::pixelIs (image, 20, 77, track.overlaidWith (cyan.withAlpha (static_cast<juce::uint8> (0x2e))), 1));
    EXPECT_TRUE (pixels::pixelIs (image, 20, 64, track, 0));
    EXPECT_TRUE (pixels::pixelIs (image, 20, 91, track, 0));

    // The panel's meter is opaque, on its own background colour.
    EXPECT_TRUE (meter->isOpaque());
    // With its background filled, the corner pixel shows the background colour, not the host.
    EXPECT_TRUE (pixels::pixelIs (image, 0, 0, juce::Colour (0xff13181f), 1));
}

TEST_F (GloamspirePanelTest, ClosingThePanelLeavesTheProcessorAsItWas)
{
    // Saves the processor's whole state, so any change a panel makes shows up as differing bytes.
    const auto state = [this]
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    };

    const auto before = state();

    for (int i = 0; i < 3; ++i)
    {
        // Each panel is built, ticked once and destroyed on the same processor as the fixture's
        // panel.
        GloamspirePanel another (processor);
        another.timerCallback();
    }

    EXPECT_EQ (state(), before);
    // The fixture's panel still reads HALL, the scene a fresh processor starts on.
    EXPECT_EQ (panel.sceneIndexFromParameter(), 3);
}
} // namespace
