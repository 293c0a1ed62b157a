/*
 * Tests the kit's preset bar when it is built on the processor's own preset source, which holds
 * factory presets only. The tests check that save and delete stay disabled and inert, and that the
 * menu lists just the factory entries. They check that menu results and chevrons step cyclically,
 * and that parameter edits reach the display only on a timer tick. A state restore on another
 * thread must reach the bar only through dispatched messages. Members are destroyed in reverse
 * order, so the bar goes before the processor whose source it was given.
 */
#include "kit/PresetBar.h"

#include "presets/FactoryPresets.h"
#include "processor/GloamspireProcessor.h"
#include "processor/ParameterIds.h"
#include "tests/kit/PresetBarTestSupport.h"
#include "tests/support/MessagePump.h"
#include "tests/support/RepaintRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using namespace presetbartest;

namespace
{
// The kit's preset bar bound to the product's own preset source, as the editor panel binds it.
class PresetBarWithProductSourceTest : public ::testing::Test
{
protected:
    PresetBarWithProductSourceTest()
    {
        // The bar can only be made in the body, after the processor member exists, because it is
        // built on that processor's source.
        bar = std::make_unique<parvolund::PresetBar> (processor.presetSource);
        bar->setSize (288, 24);
    }

    // Captures the processor's full state, which a later restore feeds back.
    juce::MemoryBlock saveState()
    {
        juce::MemoryBlock blob;
        processor.getStateInformation (blob);
        return blob;
    }

    // Runs the restore on a separate thread and joins before returning. Capturing the blob by
    // reference is fine because of that join. Anything the restore hands to the message thread
    // waits until dispatchPendingMessages.
    void restoreOnHostThread (const juce::MemoryBlock& blob)
    {
        std::thread host ([this, &blob]
                          { processor.setStateInformation (blob.getData(), (int) blob.getSize()); });
        host.join();
    }

    // The value is in the parameter's own range and is converted to 0..1 before notifying the
    // host. The id must name an existing parameter because the lookup result is dereferenced.
    void setParameter (const char* id, float value)
    {
        auto& parameter = *processor.apvts.getParameter (id);
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
    }

    GloamspireProcessor processor;
    std::unique_ptr<parvolund::PresetBar> bar;
};

TEST_F (PresetBarWithProductSourceTest, SaveAndDeleteStayDisabledAndDoNothing)
{
    auto& save = buttonOf (*bar, saveChild);
    auto& remove = buttonOf (*bar, deleteChild);

    // Covers the first preset, the last of the fourteen and one in between.
    for (const auto index : { 0, 13, 5 })
    {
        SCOPED_TRACE (index);
        processor.presetSource.loadPreset (index);
        EXPECT_FALSE (save.isEnabled());
        EXPECT_FALSE (remove.isEnabled());

        // Clicking the disabled buttons and pumping messages must leave the editor, label and
        // yes/no children hidden.
        save.triggerClick();
        remove.triggerClick();
        dispatchPendingMessages();

        for (const auto shown : { lcdChild, prevChild, nextChild, saveChild, deleteChild })
            EXPECT_TRUE (child (*bar, shown).isVisible()) << shown;

        for (const auto hidden : { editorChild, labelChild, yesChild, noChild })
            EXPECT_FALSE (child (*bar, hidden).isVisible()) << hidden;
    }
}

TEST_F (PresetBarWithProductSourceTest, MenuListsTheFourteenFactoryPresetsOnly)
{
    // Index 9 is loaded so that exactly the tenth item, with ID 10, comes out ticked.
    processor.presetSource.loadPreset (9);
    const auto menu = bar->buildPresetMenu();

    juce::PopupMenu::MenuItemIterator it (menu);
    ASSERT_TRUE (it.next());
    EXPECT_TRUE (it.getItem().isSectionHeader);
    EXPECT_EQ (it.getItem().text, "FACTORY");

    for (int i = 0; i < gs::numFactoryPresets; ++i)
    {
        SCOPED_TRACE (i);
        ASSERT_TRUE (it.next());
        const auto& item = it.getItem();
        // For i = 0 the text is "F01", two spaces, then the first factory name. Item IDs are the
        // index plus one.
        EXPECT_EQ (item.text, "F" + juce::String (i + 1).paddedLeft ('0', 2) + "  " + juce::String::fromUTF8 (gs::factoryPresets[(size_t) i].name));
        EXPECT_EQ (item.itemID, i + 1);
        EXPECT_EQ (item.isTicked, i == 9);
        EXPECT_TRUE (item.isEnabled);
        EXPECT_FALSE (item.isSeparator || item.isSectionHeader);
    }

    EXPECT_FALSE (it.next());
}

TEST_F (PresetBarWithProductSourceTest, MenuAndChevronsLoadPresets)
{
    // Menu ID 13 is preset index 12, shown as F13. The two next clicks then go to F14 and wrap to
    // F01, and stepping back wraps to F14.
    bar->handleMenuResult (13);
    EXPECT_EQ (bar->getIndexTag(), "F13");
    EXPECT_EQ (bar->getDisplayName(), "CONCERT");

    buttonOf (*bar, nextChild).triggerClick();
    dispatchPendingMessages();
    EXPECT_EQ (bar->getDisplayName(), "STREAM SONG");

    buttonOf (*bar, nextChild).triggerClick();
    dispatchPendingMessages();
    EXPECT_EQ (bar->getIndexTag(), "F01");

    bar->stepPreset (-1);
    EXPECT_EQ (bar->getIndexTag(), "F14");
}

TEST_F (PresetBarWithProductSourceTest, TurningAKnobMarksThePresetOnTheNextTick)
{
    processor.presetSource.loadPreset (7);
    RepaintRecorder repaints (child (*bar, lcdChild));

    setParameter (ParameterIds::size, 31.0f);
    EXPECT_EQ (repaints.count(), 0);
    // The timer callback is called directly, so the test decides when a tick happens.
    bar->timerCallback();
    EXPECT_EQ (repaints.count(), 1);

    // Talk is no part of a preset.
    setParameter (ParameterIds::size, 30.0f);
    setParameter (ParameterIds::talk, 1.0f);
    // The first tick repaints once. The second tick repaints nothing, so the talk change alone
    // does not mark the display again.
    bar->timerCallback();
    EXPECT_EQ (repaints.count(), 2);
    bar->timerCallback();
    EXPECT_EQ (repaints.count(), 2);
}

TEST_F (PresetBarWithProductSourceTest, RestoreOnAHostThreadRefreshesTheBarOnTheMessageThread)
{
    // Saves at index 12 (F13, CONCERT), then moves to BALLAD so the restore has something visible
    // to change.
    processor.presetSource.loadPreset (12);
    const auto saved = saveState();
    processor.presetSource.loadPreset (2);
    ASSERT_EQ (bar->getDisplayName(), "BALLAD");
    RepaintRecorder repaints (child (*bar, lcdChild));

    restoreOnHostThread (saved);
    // No repaint right after the join shows that the host thread never touched the bar.
    EXPECT_EQ (repaints.count(), 0);

    dispatchPendingMessages();
    EXPECT_EQ (repaints.count(), 1);
    // Exactly one repaint after dispatch, made on the message thread, shows the restored preset.
    EXPECT_FALSE (repaints.offMessageThread);
    EXPECT_EQ (bar->getIndexTag(), "F13");
    EXPECT_EQ (bar->getDisplayName(), "CONCERT");
    EXPECT_FALSE (buttonOf (*bar, deleteChild).isEnabled());
}

TEST_F (PresetBarWithProductSourceTest, RestoreRacingTheBarsDestructionLeavesItAlone)
{
    const auto saved = saveState();

    restoreOnHostThread (saved);
    // The bar is destroyed while the restore's notification is still queued. Its destruction must
    // empty the source's onChange, so the dispatch that follows reaches no bar.
    bar.reset();
    EXPECT_FALSE (static_cast<bool> (processor.presetSource.onChange));
    dispatchPendingMessages();

    // The source works on without a bar.
    restoreOnHostThread (saved);
    // The state saved from the untouched processor restores the name DEFAULT.
    EXPECT_EQ (processor.presetSource.getCurrentPresetName(), "DEFAULT");
}
} // namespace
