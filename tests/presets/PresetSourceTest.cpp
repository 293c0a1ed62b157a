/*
 * Tests the preset stepping that PresetSource itself provides. RecordingSource fixes the preset
 * count and current index and only records which index each load asks for. A next step followed by
 * a previous step therefore both start from the same current index. The cases show wrap-around at
 * both ends, negative current indices treated as the first preset, no overflow at the largest
 * count, and no load at all when there are no presets.
 */
#include "presets/PresetSource.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{
// A source whose stepping is the interface's own; it only records what it is asked to load.
class RecordingSource : public parvolund::PresetSource
{
public:
    // loadPreset never updates currentIndex, so every step is computed from the index given here.
    RecordingSource (int count, int current) : numPresets (count), currentIndex (current) {}

    int getNumPresets() const override { return numPresets; }
    int getNumFactoryPresets() const override { return numPresets; }
    int getCurrentPresetIndex() const override { return currentIndex; }
    juce::String getPresetName (int) const override { return {}; }
    juce::String getCurrentPresetName() const override { return {}; }
    bool isFactoryPreset (int) const override { return true; }
    void loadPreset (int index) override { loaded.push_back (index); }
    bool saveUserPreset (const juce::String&) override { return false; }
    bool deleteCurrentPreset() override { return false; }
    bool isCurrentPresetModified() const override { return false; }
    bool supportsUserPresets() const override { return false; }
    bool supportsFileImportExport() const override { return false; }
    bool exportPresetToFile (const juce::File&) override { return false; }
    bool importPresetFromFile (const juce::File&) override { return false; }
    juce::String getPresetFileWildcard() const override { return {}; }

    int numPresets;
    int currentIndex;
    std::vector<int> loaded;
};

// One row gives the count and current index, and the indices the next and previous steps must
// load.
struct SteppingCase
{
    int count;
    int current;
    int expectedNext;
    int expectedPrevious;
};
} // namespace

TEST (PresetSourceTest, StepsCyclicallyAndTreatsNoPresetAsTheFirst)
{
    // Trace of {14, -1, 1, 13}: -1 counts as preset 0, so next is 1 and previous wraps to 13. With
    // count max and current max - 1, next must wrap to 0 without overflowing.
    const SteppingCase cases[] = {
        { 14, 13, 0, 12 },
        { 14, 0, 1, 13 },
        { 14, -1, 1, 13 },
        { 14, 5, 6, 4 },
        { 1, 0, 0, 0 },
        { 3, -7, 1, 2 },
        { std::numeric_limits<int>::max(), std::numeric_limits<int>::max() - 1, 0, std::numeric_limits<int>::max() - 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("count " + std::to_string (c.count) + ", current " + std::to_string (c.current));

        RecordingSource source (c.count, c.current);
        source.loadNextPreset();
        source.loadPreviousPreset();

        EXPECT_EQ (source.loaded, (std::vector<int> { c.expectedNext, c.expectedPrevious }));
    }
}

TEST (PresetSourceTest, StepsNowhereWithoutPresets)
{
    // Both a zero count and a negative count must load nothing in either direction.
    for (const auto count : { 0, -3 })
    {
        RecordingSource source (count, 0);
        source.loadNextPreset();
        source.loadPreviousPreset();

        EXPECT_TRUE (source.loaded.empty());
    }
}
