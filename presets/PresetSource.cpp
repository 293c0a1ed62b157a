#include "PresetSource.h"

namespace parvolund
{
namespace
{
    // Loads the preset step places from the current one (-1 or +1), cyclically over the source's
    // presets; with no current preset, as from index 0. Without presets nothing is loaded.
    void loadNeighbour (PresetSource& source, int step)
    {
        const auto count = source.getNumPresets();

        if (count < 1)
            return;

        const auto current = juce::jmax (source.getCurrentPresetIndex(), 0);
        source.loadPreset ((current % count + count + step) % count);
    }
} // namespace

PresetSource::~PresetSource() = default;

void PresetSource::loadPreviousPreset() { loadNeighbour (*this, -1); }

void PresetSource::loadNextPreset() { loadNeighbour (*this, 1); }
} // namespace parvolund
