/*
 * Tests the processor's preset source, a table of fourteen factory presets that each set scene,
 * space, size, tone and echo. Loading stores the index in the state's pvPresetFactory property and
 * removes pvPresetFile. It reports each written parameter to the host inside a gesture and calls
 * onChange once. The fixture owns a GloamspireProcessor and works on its source through a
 * reference, with changeCalls counting onChange calls from construction onward.
 * restoreWithRootProperties round-trips a state through setStateInformation, so a test controls
 * exactly which preset properties a restored state carries.
 */
#include "presets/GsPresetSource.h"

#include "processor/GloamspireProcessor.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Records what a host hears of parameter changes: gestures and values, by parameter index.
class HostRecorder : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { changed.push_back (index); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { begun.push_back (index); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ended.push_back (index); }

    // Indices in arrival order, so tests compare each list with an exact expected sequence.
    std::vector<int> begun, changed, ended;
};

class GsPresetSourceTest : public ::testing::Test
{
protected:
    GsPresetSourceTest()
    {
        // Installed before any test body runs, which is why a fresh instance is expected to report
        // zero calls.
        source.onChange = [this]
        { ++changeCalls; };
    }

    juce::RangedAudioParameter& parameter (const char* id) { return *processor.apvts.getParameter (id); }
    float normalised (const char* id) { return parameter (id).getValue(); }
    // Takes a plain value and converts it to 0..1 before notifying the host, so the edit looks
    // like a user's. For example, size 77 on its 0..100 range is stored as 0.77.
    void setValue (const char* id, float value) { parameter (id).setValueNotifyingHost (parameter (id).convertTo0to1 (value)); }
    juce::var stateProperty (const char* name) { return processor.apvts.state.getProperty (name); }

    // Restores a state made of the given root properties and the current parameter values.
    void restoreWithRootProperties (const juce::NamedValueSet& properties)
    {
        // The copy keeps the parameter values, and clearing the root properties drops any stored
        // preset index or file unless the caller passes them back.
        auto state = processor.apvts.copyState();
        state.removeAllProperties (nullptr);

        for (const auto& property : properties)
            state.setProperty (property.name, property.value, nullptr);

        juce::MemoryBlock blob;
        // Goes through a binary blob so that the restore takes the same path as a host's.
        juce::AudioProcessor::copyXmlToBinary (*state.createXml(), blob);
        processor.setStateInformation (blob.getData(), (int) blob.getSize());
    }

    GloamspireProcessor processor;
    // A reference to the processor's own member, so loads change the fixture's parameters and
    // state.
    gs::GsPresetSource& source = processor.presetSource;
    int changeCalls = 0;
};

// Knob values are in plain 0..100 units and the scene is a choice from 0 to 3.
struct PresetRow
{
    int index;
    const char* name;
    int sceneChoice;
    float space, size, tone, echo;
};
} // namespace

TEST_F (GsPresetSourceTest, NewInstanceHoldsTheDefaultPreset)
{
    EXPECT_EQ ((int) stateProperty ("pvPresetFactory"), 0);
    EXPECT_EQ (source.getCurrentPresetIndex(), 0);
    EXPECT_EQ (source.getCurrentPresetName(), "DEFAULT");
    EXPECT_FALSE (source.isCurrentPresetModified());
    EXPECT_EQ (changeCalls, 0);
}

TEST_F (GsPresetSourceTest, EveryFactoryPresetSetsItsSceneAndKnobs)
{
    // Normalised values: the four integer parameters run 0..100, the scene choice 0..3.
    const PresetRow rows[] = {
        { 0, "DEFAULT", 3, 40, 50, 50, 30 },
        { 1, "NATURAL", 0, 20, 30, 50, 0 },
        { 2, "BALLAD", 3, 45, 70, 40, 15 },
        { 3, "UPTEMPO", 0, 25, 30, 65, 10 },
        { 4, "KARAOKE", 1, 35, 50, 55, 45 },
        { 5, "KARAOKE BOX", 1, 25, 20, 50, 60 },
        { 6, "LIVE HOUSE", 2, 40, 50, 45, 15 },
        { 7, "ROCK", 2, 30, 30, 60, 25 },
        { 8, "ACOUSTIC", 0, 30, 50, 45, 0 },
        { 9, "ANISONG", 3, 35, 40, 65, 20 },
        { 10, "CITY POP", 0, 35, 60, 60, 20 },
        { 11, "CHAT & SING", 0, 15, 30, 50, 0 },
        { 12, "CONCERT", 3, 50, 90, 50, 10 },
        { 13, "STREAM SONG", 3, 25, 50, 50, 30 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);

        // Start from values that no preset uses, so every parameter must be written.
        setValue ("scene", row.sceneChoice == 3 ? 0.0f : 3.0f);
        for (auto* id : { "space", "size", "tone", "echo" })
            setValue (id, 99.0f);

        source.loadPreset (row.index);

        EXPECT_EQ (source.getPresetName (row.index), row.name);
        EXPECT_EQ (source.getCurrentPresetName(), row.name);
        EXPECT_EQ (source.getCurrentPresetIndex(), row.index);
        // The scene choice normalises by thirds, so choice 1 reads as 0.3333 and choice 3 as 1.0.
        EXPECT_FLOAT_EQ (normalised ("scene"), (float) row.sceneChoice / 3.0f);
        EXPECT_FLOAT_EQ (normalised ("space"), row.space / 100.0f);
        EXPECT_FLOAT_EQ (normalised ("size"), row.size / 100.0f);
        EXPECT_FLOAT_EQ (normalised ("tone"), row.tone / 100.0f);
        EXPECT_FLOAT_EQ (normalised ("echo"), row.echo / 100.0f);
        EXPECT_FALSE (source.isCurrentPresetModified());
    }
}

TEST_F (GsPresetSourceTest, LoadingTellsTheHostOfEveryParameterButTalkAndRecordsTheIndex)
{
    setValue ("talk", 1.0f);
    processor.apvts.state.setProperty ("pvPresetFile", "/somewhere/song.gloamspire", nullptr);

    HostRecorder host;
    processor.addListener (&host);
    source.loadPreset (12); // "CONCERT"
    processor.removeListener (&host);

    // Indices 0 to 4 are scene through echo; talk is absent, so loading leaves it at the 1.0 set
    // above.
    const std::vector<int> sceneToEcho { 0, 1, 2, 3, 4 };
    EXPECT_EQ (host.begun, sceneToEcho);
    EXPECT_EQ (host.changed, sceneToEcho);
    EXPECT_EQ (host.ended, sceneToEcho);

    EXPECT_FLOAT_EQ (normalised ("scene"), 1.0f);
    EXPECT_FLOAT_EQ (normalised ("space"), 0.5f);
    EXPECT_FLOAT_EQ (normalised ("size"), 0.9f);
    EXPECT_FLOAT_EQ (normalised ("tone"), 0.5f);
    EXPECT_FLOAT_EQ (normalised ("echo"), 0.1f);
    EXPECT_FLOAT_EQ (normalised ("talk"), 1.0f);

    // Loading records the index, drops the restored file path and fires onChange exactly once.
    EXPECT_EQ ((int) stateProperty ("pvPresetFactory"), 12);
    EXPECT_FALSE (processor.apvts.state.hasProperty ("pvPresetFile"));
    EXPECT_EQ (changeCalls, 1);
}

TEST_F (GsPresetSourceTest, IndexOutsideTheTableDoesNothing)
{
    // A hand edit to size makes any stray write visible, and resetting the counter leaves only the
    // out-of-range loads counted.
    source.loadPreset (7);
    setValue ("size", 77.0f);
    changeCalls = 0;

    // -1 lies below the table and 14 lies one past its last index, 13.
    for (const auto index : { -1, 14, 1000 })
    {
        source.loadPreset (index);

        EXPECT_EQ (source.getCurrentPresetIndex(), 7);
        EXPECT_FLOAT_EQ (normalised ("size"), 0.77f);
        EXPECT_EQ (source.getPresetName (index), "");
        EXPECT_FALSE (source.isFactoryPreset (index));
    }

    EXPECT_EQ (changeCalls, 0);
}

TEST_F (GsPresetSourceTest, EditedMarkFollowsTheKnobsButNeverTalk)
{
    // The edited mark compares the knobs with the loaded row's values: size 31 against ROCK's 30
    // sets it, and returning to 30 clears it.
    source.loadPreset (7); // "ROCK": size 30

    setValue ("size", 31.0f);
    EXPECT_TRUE (source.isCurrentPresetModified());

    setValue ("size", 30.0f);
    EXPECT_FALSE (source.isCurrentPresetModified());

    setValue ("talk", 1.0f);
    EXPECT_FALSE (source.isCurrentPresetModified());

    // ROCK's scene choice is 2, so choice 3 counts as an edit.
    setValue ("scene", 3.0f);
    EXPECT_TRUE (source.isCurrentPresetModified());
}

// Stepping wraps at both ends: 13 + 1 gives 0 and 0 − 1 gives 13.
TEST_F (GsPresetSourceTest, SteppingWrapsAroundTheFourteenPresets)
{
    source.loadPreset (13);
    source.loadNextPreset();
    EXPECT_EQ (source.getCurrentPresetIndex(), 0);

    source.loadPreviousPreset();
    EXPECT_EQ (source.getCurrentPresetIndex(), 13);
}

TEST_F (GsPresetSourceTest, RestoredStateWithoutPresetIndexHasNoCurrentPreset)
{
    setValue ("size", 12.0f);
    // A state with no root properties has neither index nor file, so the index reads -1 and the
    // name falls back to DEFAULT. Size 12 is not flagged as an edit, and the restore fires
    // onChange once.
    restoreWithRootProperties ({});

    EXPECT_FALSE (gs::GsPresetSource::hasCurrentPreset (processor.apvts));
    EXPECT_EQ (source.getCurrentPresetIndex(), -1);
    EXPECT_EQ (source.getCurrentPresetName(), "DEFAULT");
    EXPECT_FALSE (source.isCurrentPresetModified());
    EXPECT_EQ (changeCalls, 1);

    // From no current preset, stepping forward lands on NATURAL, index 1.
    source.loadNextPreset();
    EXPECT_EQ (source.getCurrentPresetName(), "NATURAL");
}

TEST_F (GsPresetSourceTest, RestoredPresetFileCountsAsCurrentPresetUntilTheNextLoad)
{
    juce::NamedValueSet properties;
    properties.set ("pvPresetFile", "/home/singer/warm.gloamspire");
    restoreWithRootProperties (properties);

    // A stored file path alone makes hasCurrentPreset true, even though no factory index is
    // current.
    EXPECT_TRUE (gs::GsPresetSource::hasCurrentPreset (processor.apvts));
    EXPECT_EQ (source.getCurrentPresetIndex(), -1);
    EXPECT_EQ (source.getCurrentPresetName(), "DEFAULT");
    EXPECT_FALSE (source.isCurrentPresetModified());

    source.loadPreset (2);
    EXPECT_FALSE (processor.apvts.state.hasProperty ("pvPresetFile"));
}

TEST_F (GsPresetSourceTest, StoredIndexOutsideTheTableReadsAsNoPreset)
{
    juce::NamedValueSet properties;
    properties.set ("pvPresetFactory", 42);
    restoreWithRootProperties (properties);

    // The raw getter returns the stored 42 unchecked, while the source reads it as no preset.
    EXPECT_EQ (gs::GsPresetSource::getFactoryPresetIndex (processor.apvts), 42);
    EXPECT_EQ (source.getCurrentPresetIndex(), -1);
    EXPECT_EQ (source.getCurrentPresetName(), "DEFAULT");
    EXPECT_FALSE (source.isCurrentPresetModified());
}

TEST_F (GsPresetSourceTest, OffersNoUserPresetsAndNoFiles)
{
    // A file in the temporary directory, checked afterward to prove that export wrote nothing.
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("never-written.gloamspire");

    EXPECT_EQ (source.getNumPresets(), 14);
    EXPECT_EQ (source.getNumFactoryPresets(), 14);
    EXPECT_FALSE (source.supportsUserPresets());
    EXPECT_FALSE (source.supportsFileImportExport());
    EXPECT_FALSE (source.saveUserPreset ("Mine"));
    EXPECT_FALSE (source.deleteCurrentPreset());
    EXPECT_FALSE (source.exportPresetToFile (file));
    EXPECT_FALSE (file.exists());
    EXPECT_FALSE (source.importPresetFromFile (file));
    // The wildcard is still answered even though file exchange is unsupported.
    EXPECT_EQ (source.getPresetFileWildcard(), "*.gloamspire");
    EXPECT_EQ (source.getNumPresets(), 14);
    EXPECT_EQ (changeCalls, 0);
}

TEST_F (GsPresetSourceTest, LoadsWithoutAnyoneListening)
{
    // With no listener, both loadPreset and stateReplaced must cope with an empty onChange.
    source.onChange = nullptr;
    source.loadPreset (4);
    source.stateReplaced();

    EXPECT_EQ (source.getCurrentPresetName(), "KARAOKE");
}
