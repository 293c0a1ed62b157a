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

        // In 64 bits, so that no count or index a source reports can overflow the sum.
        const auto current = (juce::int64) juce::jmax (source.getCurrentPresetIndex(), 0);
        source.loadPreset ((int) ((current % count + count + step) % count));
    }
} // namespace

PresetSource::~PresetSource() = default;

void PresetSource::loadPreviousPreset() { loadNeighbour (*this, -1); }

void PresetSource::loadNextPreset() { loadNeighbour (*this, 1); }
} // namespace parvolund
