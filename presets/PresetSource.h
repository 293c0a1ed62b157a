#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace parvolund
{
/** What a preset bar needs of whatever keeps a product's presets: the list, loading and stepping,
    the edited test, user presets and preset files. Presets are addressed by index: 0 to F - 1 are
    factory presets (F = getNumFactoryPresets), F to N - 1 user presets (N = getNumPresets), and -1
    means that no preset is current.

    The owner of the implementation (the processor) keeps it alive; a preset bar binds to it for the
    bar's lifetime, sets onChange while it exists and empties it before it goes away. Operations are
    called on the message thread; onChange runs on whichever thread made the change. */
class PresetSource
{
public:
    virtual ~PresetSource();

    virtual int getNumPresets() const = 0;
    virtual int getNumFactoryPresets() const = 0;
    virtual int getCurrentPresetIndex() const = 0;
    virtual juce::String getPresetName (int index) const = 0;
    virtual juce::String getCurrentPresetName() const = 0;
    virtual bool isFactoryPreset (int index) const = 0;

    /** Steps back cyclically over getNumPresets(); with no current preset, as from index 0. */
    virtual void loadPreviousPreset();

    /** Steps forward cyclically over getNumPresets(); with no current preset, as from index 0. */
    virtual void loadNextPreset();

    virtual void loadPreset (int index) = 0;
    virtual bool saveUserPreset (const juce::String& name) = 0;
    virtual bool deleteCurrentPreset() = 0;

    /** Polled by the preset bar several times a second: must be cheap and free of side effects. */
    virtual bool isCurrentPresetModified() const = 0;

    virtual bool supportsUserPresets() const = 0;
    virtual bool supportsFileImportExport() const = 0;
    virtual bool exportPresetToFile (const juce::File& file) = 0;
    virtual bool importPresetFromFile (const juce::File& file) = 0;
    virtual juce::String getPresetFileWildcard() const = 0;

    /** Called, when set, after the set of presets or the current preset has changed. */
    std::function<void()> onChange;
};
} // namespace parvolund
