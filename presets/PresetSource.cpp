#include "PresetSource.h"

namespace parvolund
{
PresetSource::~PresetSource() = default;

void PresetSource::loadPreviousPreset()
{
    const auto count = getNumPresets();

    if (count < 1)
        return;

    const auto current = juce::jmax (getCurrentPresetIndex(), 0);
    loadPreset ((current - 1 + count) % count);
}

void PresetSource::loadNextPreset()
{
    const auto count = getNumPresets();

    if (count < 1)
        return;

    const auto current = juce::jmax (getCurrentPresetIndex(), 0);
    loadPreset ((current + 1) % count);
}
} // namespace parvolund
