/*
 * Drives a preset bar through its save and delete flows the way a user would: clicks and keys go
 * in, pending messages are dispatched, and then the test checks which children show and what the
 * source recorded. The fixture builds the bar over a source whose current preset is a user preset,
 * so SAVE and DEL both start enabled. Mode names the three child layouts. expectMode compares each
 * child's visibility with a table indexed by that mode, so a new layout needs both an enumerator
 * and a table column.
 */
#include "kit/PresetBar.h"

#include "tests/kit/PresetBarTestSupport.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

#include <memory>

using namespace presetbartest;

namespace
{
// The enumerators' order matches the columns of expectMode's visibility table, which casts a Mode
// to int to pick a column.
enum class Mode
{
    normal,
    nameEntry,
    deleteQuestion
};

// A source with user presets; the current preset is the second user preset, "ROOM 2".
class PresetBarSaveDeleteTest : public ::testing::Test
{
protected:
    PresetBarSaveDeleteTest()
    {
        source.enableUserPresetsAndFiles ({ "ROOM 1", "ROOM 2" });
        // Set before the bar is built, because SAVE's enabled state is read only when the bar is
        // constructed.
        source.current = 15;
        bar = std::make_unique<parvolund::PresetBar> (source);
        // At 288 x 24 the normal row fills the bar exactly, as the layout table in PresetBarTest
        // works out.
        bar->setSize (288, 24);
    }

    juce::TextEditor& editor() { return nameEditorOf (*bar); }

    void click (ChildIndex key)
    {
        // Button::triggerClick only posts the click, so the dispatch is what runs the bar's
        // handler before the test looks.
        buttonOf (*bar, key).triggerClick();
        dispatchPendingMessages();
    }

    // Keys reach the editor's callbacks through the message queue, as in a running window.
    void press (const juce::KeyPress& key)
    {
        editor().keyPressed (key);
        dispatchPendingMessages();
    }

    // Inserts straight into the editor with no dispatch; nothing is committed until a key or a
    // focus change goes through press or focusLost.
    void type (const juce::String& text) { editor().insertTextAtCaret (text); }

    void expectMode (Mode mode)
    {
        // In name entry the editor replaces only the display, while the delete question hides the
        // whole normal row and shows only its label, YES and NO.
        const struct
        {
            ChildIndex index;
            bool visible[3];
        } rows[] = {
            // normal, name entry, delete question
            { prevChild, { true, true, false } },
            { lcdChild, { true, false, false } },
            { nextChild, { true, true, false } },
            { saveChild, { true, true, false } },
            { deleteChild, { true, true, false } },
            { editorChild, { false, true, false } },
            { labelChild, { false, false, true } },
            { yesChild, { false, false, true } },
            { noChild, { false, false, true } },
        };

        // Every child is checked on every call, so a child left visible from an earlier mode fails
        // here.
        for (const auto& row : rows)
            EXPECT_EQ (child (*bar, row.index).isVisible(), row.visible[(int) mode]) << "child " << row.index << " in mode " << (int) mode;
    }

    TestPresetSource source;
    std::unique_ptr<parvolund::PresetBar> bar;
};

// Spaces on both sides are trimmed before the source is asked to save, and one Return gives
// exactly one save.
TEST_F (PresetBarSaveDeleteTest, ReturnSavesTheTrimmedName)
{
    expectMode (Mode::normal);
    click (saveChild);
    expectMode (Mode::nameEntry);

    type ("  My Vocal  ");
    press (juce::KeyPress (juce::KeyPress::returnKey));

    EXPECT_EQ (source.saves, std::vector<juce::String> { "My Vocal" });
    expectMode (Mode::normal);
}

TEST_F (PresetBarSaveDeleteTest, BlankNamesSaveNothing)
{
    // All three blanks run on the same bar, so after each one the empty saves list shows that
    // nothing reached the source, and each blank must also leave normal mode for the next SAVE
    // click.
    for (const auto* text : { "", "   ", "\t \n " })
    {
        SCOPED_TRACE ("\"" + juce::String (text) + "\"");
        click (saveChild);
        type (text);
        press (juce::KeyPress (juce::KeyPress::returnKey));

        EXPECT_TRUE (source.saves.empty());
        expectMode (Mode::normal);
    }
}

TEST_F (PresetBarSaveDeleteTest, EscapeAndFocusLossCloseTheEntryWithoutSaving)
{
    click (saveChild);
    type ("Half typed");
    press (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (source.saves.empty());
    expectMode (Mode::normal);

    // The next SAVE opens an empty entry, whatever was left in it.
    click (saveChild);
    EXPECT_TRUE (editor().getText().isEmpty());
    expectMode (Mode::nameEntry);

    type ("Other");
    // Focus loss also travels through the queue, hence the dispatch; even with text typed it
    // closes the entry rather than committing it.
    editor().focusLost (juce::Component::focusChangedByMouseClick);
    dispatchPendingMessages();
    EXPECT_TRUE (source.saves.empty());
    expectMode (Mode::normal);
}

// Return has already committed and closed the entry, and the focus loss that follows in a running
// window must not save the name a second time.
TEST_F (PresetBarSaveDeleteTest, FocusLossAfterACommitChangesNothing)
{
    click (saveChild);
    type ("Keep");
    press (juce::KeyPress (juce::KeyPress::returnKey));
    editor().focusLost (juce::Component::focusChangedDirectly);
    dispatchPendingMessages();

    EXPECT_EQ (source.saves, std::vector<juce::String> { "Keep" });
    expectMode (Mode::normal);
}

TEST_F (PresetBarSaveDeleteTest, RefusedSaveClosesTheEntryAllTheSame)
{
    // The source turns the save down, yet the call is recorded and the bar still leaves name
    // entry.
    source.saveAnswer = false;
    click (saveChild);
    type ("Refused");
    press (juce::KeyPress (juce::KeyPress::returnKey));

    EXPECT_EQ (source.saves, std::vector<juce::String> { "Refused" });
    expectMode (Mode::normal);
}

TEST_F (PresetBarSaveDeleteTest, KeysOnTheirWayToADestroyedBarAreDropped)
{
    click (saveChild);
    type ("Late");
    // Return and focus loss are only queued here; the bar is destroyed before the dispatch, so
    // neither may reach a save.
    editor().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    editor().focusLost (juce::Component::focusChangedDirectly);

    bar.reset();
    dispatchPendingMessages();

    EXPECT_TRUE (source.saves.empty());
}

TEST_F (PresetBarSaveDeleteTest, DeleteAsksAboutTheCurrentPresetByName)
{
    ASSERT_TRUE (buttonOf (*bar, deleteChild).isEnabled());
    click (deleteChild);

    expectMode (Mode::deleteQuestion);
    // The question quotes the source's current name, and asking alone deletes nothing until YES is
    // clicked.
    EXPECT_EQ (confirmLabelOf (*bar).getText(), "DELETE  \"ROOM 2\"  ?");
    EXPECT_EQ (source.deletes, 0);
}

TEST_F (PresetBarSaveDeleteTest, YesDeletesAndNoDoesNotBothCloseTheQuestion)
{
    // The rows share one bar, so each row starts from the normal mode that the previous row ended
    // in. deletes is reset for each row, and deleteAnswer only decides what the source returns.
    const struct
    {
        ChildIndex answer;
        bool deleteAnswer;
        int expectedDeletes;
    } rows[] = {
        { yesChild, true, 1 },
        { yesChild, false, 1 },
        { noChild, true, 0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.answer == yesChild ? "YES" : "NO") + (row.deleteAnswer ? "" : " refused"));
        source.deletes = 0;
        source.deleteAnswer = row.deleteAnswer;

        click (deleteChild);
        click (row.answer);

        // A refused delete still counts as one call, and DEL stays enabled afterwards.
        EXPECT_EQ (source.deletes, row.expectedDeletes);
        expectMode (Mode::normal);
        EXPECT_TRUE (buttonOf (*bar, deleteChild).isEnabled());
    }
}

TEST_F (PresetBarSaveDeleteTest, WithNoCurrentPresetTheQuestionNamesNoPreset)
{
    source.current = -1;
    source.currentNameAnswer = juce::String();
    // refresh makes the bar read the changed source; with an empty name the label falls back to
    // the same placeholder that getDisplayName gives.
    bar->refresh();

    click (deleteChild);
    EXPECT_EQ (confirmLabelOf (*bar).getText(), "DELETE  \"(no preset)\"  ?");

    // YES still asks the source to delete once, even with no current preset.
    click (yesChild);
    EXPECT_EQ (source.deletes, 1);
    expectMode (Mode::normal);
}

TEST_F (PresetBarSaveDeleteTest, FactoryPresetsAreNeverQuestioned)
{
    source.current = 3;
    bar->refresh();
    ASSERT_FALSE (buttonOf (*bar, deleteChild).isEnabled());

    click (deleteChild);
    // The question is also requested directly, so the refusal for a factory preset must lie in the
    // bar itself and not only in DEL being disabled.
    bar->askDeleteConfirmation();

    expectMode (Mode::normal);
    EXPECT_TRUE (confirmLabelOf (*bar).getText().isEmpty());
    EXPECT_EQ (source.deletes, 0);
}

TEST_F (PresetBarSaveDeleteTest, QuestionRowCoversTheChevronsAndTheDisplay)
{
    click (deleteChild);

    // The label runs from the left chevron up to SAVE's left edge at 182. YES and NO sit 6 pixels
    // right of SAVE and DEL, so NO ends at 294, past the 288-pixel bar.
    EXPECT_EQ (child (*bar, labelChild).getBounds(), juce::Rectangle<int> (0, 0, 182, 24));
    EXPECT_EQ (child (*bar, yesChild).getBounds(), juce::Rectangle<int> (188, 0, 50, 24));
    EXPECT_EQ (child (*bar, noChild).getBounds(), juce::Rectangle<int> (244, 0, 50, 24));

    // Polling and refreshing go on without changing which children show.
    source.modified = true;
    bar->timerCallback();
    source.onChange();
    expectMode (Mode::deleteQuestion);
}

TEST_F (PresetBarSaveDeleteTest, WithoutUserPresetsSaveAndDeleteDoNothing)
{
    source.userPresets = false;
    // A fresh bar is needed because SAVE's enabled state is taken only at construction.
    bar = std::make_unique<parvolund::PresetBar> (source);
    bar->setSize (288, 24);

    EXPECT_FALSE (buttonOf (*bar, saveChild).isEnabled());
    EXPECT_FALSE (buttonOf (*bar, deleteChild).isEnabled());

    click (saveChild);
    click (deleteChild);

    expectMode (Mode::normal);
    EXPECT_TRUE (source.saves.empty());
    EXPECT_EQ (source.deletes, 0);
}
} // namespace
