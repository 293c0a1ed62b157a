#pragma once

#include "presets/PresetSource.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>

namespace gs
{
/** The product's preset source: fourteen compiled-in factory presets, no user presets and no
    preset files. It keeps nothing of its own: loading a preset writes the host parameters with
    change gestures and records the preset's index as the state property "pvPresetFactory", so the
    index is saved and restored with the plug-in's state.

    The processor owns one and the editor's preset bar drives it on the message thread;
    stateReplaced runs on whichever thread the host restores the state on. */
class GsPresetSource : public parvolund::PresetSource
{
public:
    explicit GsPresetSource (juce::AudioProcessorValueTreeState& tree);

    /** Index of the loaded factory preset as the state records it, -1 when absent. */
    static int getFactoryPresetIndex (const juce::AudioProcessorValueTreeState& tree);

    /** True when the state names a factory preset or a preset file. */
    static bool hasCurrentPreset (const juce::AudioProcessorValueTreeState& tree);

    /** Tells the preset's presenter that the whole state was replaced (called after a restore). */
    void stateReplaced();

    int getNumPresets() const override;
    int getNumFactoryPresets() const override;
    int getCurrentPresetIndex() const override;
    juce::String getPresetName (int index) const override;
    juce::String getCurrentPresetName() const override;
    bool isFactoryPreset (int index) const override;
    void loadPreset (int index) override;
    bool saveUserPreset (const juce::String& name) override;
    bool deleteCurrentPreset() override;
    bool isCurrentPresetModified() const override;
    bool supportsUserPresets() const override;
    bool supportsFileImportExport() const override;
    bool exportPresetToFile (const juce::File& file) override;
    bool importPresetFromFile (const juce::File& file) override;
    juce::String getPresetFileWildcard() const override;

private:
    using ValueMap = std::map<juce::String, float>;
    using ParameterFilter = std::function<bool (const juce::String&)>;

    void applyFactoryPreset (int index);
    bool matchesFactoryPreset() const;
    bool parametersMatch (const ValueMap& expected, const ParameterFilter& isExcluded) const;

    juce::AudioProcessorValueTreeState& apvts;
};
} // namespace gs
