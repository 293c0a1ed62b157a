/*
 * Implements the preset bar's interface over the plug-in's value tree, whose properties
 * pvPresetFactory and pvPresetFile are the only record of the current preset; pvPresetFile is only
 * read and removed here. Loading sets every ranged parameter except talk to its default, then
 * applies the row's scene by choice text and its knob values, and records the index. The modified
 * test rebuilds the same expected values and compares them with the live parameters. Stepping uses
 * the base class's cyclic helper, and user presets, deletion and file import or export all report
 * false.
 */
#include "GsPresetSource.h"

#include "presets/FactoryPresets.h"
#include "processor/ParameterIds.h"

namespace gs
{
namespace
{
    const juce::Identifier& factoryIndexProperty()
    {
        // A function-local static is built on first use, so it never depends on the order in which
        // other statics are initialised.
        static const juce::Identifier id ("pvPresetFactory");
        return id;
    }

    const juce::Identifier& presetFileProperty()
    {
        static const juce::Identifier id ("pvPresetFile");
        return id;
    }

    // Presets never apply, store or compare the talk switch.
    bool isExcludedFromPresets (const juce::String& parameterId)
    {
        return parameterId == ParameterIds::talk;
    }

    bool isFactoryIndex (int index)
    {
        // Rejects -1, the absent marker, and any index a restored state holds beyond the table.
        return index >= 0 && index < numFactoryPresets;
    }

    // Position of the first choice named like the preset's scene, -1 when none is.
    int choiceIndexOf (const juce::AudioParameterChoice& choice, const char* sceneName)
    {
        return choice.choices.indexOf (juce::String::fromUTF8 (sceneName));
    }

    // Keyed by parameter id for lookup; a row naming one id twice keeps its last value.
    std::map<juce::String, float> valuesOf (const FactoryPreset& preset)
    {
        std::map<juce::String, float> values;

        // DEFAULT has a count of 0 and no array, so the loop never reads it and the map comes out
        // empty.
        for (int i = 0; i < preset.numValues; ++i)
            values[preset.values[i].paramId] = preset.values[i].value;

        return values;
    }
} // namespace

GsPresetSource::GsPresetSource (juce::AudioProcessorValueTreeState& tree)
    : apvts (tree)
{
}

int GsPresetSource::getFactoryPresetIndex (const juce::AudioProcessorValueTreeState& tree)
{
    const auto& property = tree.state.getProperty (factoryIndexProperty());
    // Any other stored value is returned as is, so callers check it with isFactoryIndex.
    return property.isVoid() ? -1 : static_cast<int> (property);
}

bool GsPresetSource::hasCurrentPreset (const juce::AudioProcessorValueTreeState& tree)
{
    // Any non-negative recorded index counts here, even one past the table.
    if (getFactoryPresetIndex (tree) >= 0)
        return true;

    return tree.state.getProperty (presetFileProperty()).toString().isNotEmpty();
}

void GsPresetSource::stateReplaced()
{
    if (onChange)
        onChange();
}

int GsPresetSource::getNumPresets() const { return numFactoryPresets; }

int GsPresetSource::getNumFactoryPresets() const { return numFactoryPresets; }

int GsPresetSource::getCurrentPresetIndex() const
{
    const auto index = getFactoryPresetIndex (apvts);
    return isFactoryIndex (index) ? index : -1;
}

juce::String GsPresetSource::getPresetName (int index) const
{
    // An out-of-range index gives an empty name.
    return isFactoryIndex (index) ? juce::String::fromUTF8 (factoryPresets[(size_t) index].name) : juce::String();
}

juce::String GsPresetSource::getCurrentPresetName() const
{
    const auto index = getFactoryPresetIndex (apvts);
    // With no valid recorded index the name of row 0, "DEFAULT", is shown.
    return getPresetName (isFactoryIndex (index) ? index : 0);
}

bool GsPresetSource::isFactoryPreset (int index) const { return isFactoryIndex (index); }

void GsPresetSource::loadPreset (int index)
{
    // Out-of-range requests change nothing and fire no onChange.
    if (! isFactoryIndex (index))
        return;

    // Applied first, so a listener reading the current index already sees the new one.
    applyFactoryPreset (index);

    if (onChange)
        onChange();
}

void GsPresetSource::applyFactoryPreset (int index)
{
    const auto& preset = factoryPresets[(size_t) index];
    const auto values = valuesOf (preset);

    for (auto* processorParameter : apvts.processor.getParameters())
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (processorParameter);

        if (parameter == nullptr || isExcludedFromPresets (parameter->paramID))
            continue;

        // The gesture brackets each write so hosts record it as one user edit.
        parameter->beginChangeGesture();

        // Starting from the default resets every parameter the row leaves out.
        auto normalised = parameter->getDefaultValue();

        // The scene comes from the row's scene name, never from its values; with no matching
        // choice it keeps its default.
        if (parameter->paramID == ParameterIds::scene)
        {
            if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
                if (const auto position = choiceIndexOf (*choice, preset.sceneName); position >= 0)
                    normalised = choice->convertTo0to1 ((float) position);
        }
        else if (const auto found = values.find (parameter->paramID); found != values.end())
        {
            // A knob value of 45 on the 0 to 100 range gives 0.45.
            normalised = parameter->convertTo0to1 (found->second);
        }

        parameter->setValueNotifyingHost (normalised);
        parameter->endChangeGesture();
    }

    // The index is recorded after the parameters are written, and any file reference is dropped.
    apvts.state.setProperty (factoryIndexProperty(), index, nullptr);
    apvts.state.removeProperty (presetFileProperty(), nullptr);
}

bool GsPresetSource::saveUserPreset (const juce::String&) { return false; }

bool GsPresetSource::deleteCurrentPreset() { return false; }

bool GsPresetSource::isCurrentPresetModified() const
{
    // Nothing current, or a recorded index outside the table, counts as unmodified.
    if (! hasCurrentPreset (apvts) || ! isFactoryIndex (getFactoryPresetIndex (apvts)))
        return false;

    return ! matchesFactoryPreset();
}

bool GsPresetSource::matchesFactoryPreset() const
{
    const auto index = getFactoryPresetIndex (apvts);

    // Without a factory preset there is nothing to differ from.
    if (! isFactoryIndex (index))
        return true;

    const auto& preset = factoryPresets[(size_t) index];
    auto expected = valuesOf (preset);

    // The scene is compared as a choice position, as loading sets it.
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (apvts.getParameter (ParameterIds::scene)))
        if (const auto position = choiceIndexOf (*choice, preset.sceneName); position >= 0)
            expected[ParameterIds::scene] = (float) position;

    return parametersMatch (expected, isExcludedFromPresets);
}

bool GsPresetSource::parametersMatch (const ValueMap& expected, const ParameterFilter& isExcluded) const
{
    // A preset value counts as matched within 1e-4 of the normalised range, after snapping it to
    // the parameter's legal values the way loading it would.
    constexpr float tolerance = 1.0e-4f;

    for (auto* processorParameter : apvts.processor.getParameters())
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (processorParameter);

        if (parameter == nullptr || isExcluded (parameter->paramID))
            continue;

        // Parameters the preset leaves out are expected at their default.
        auto wanted = parameter->getDefaultValue();

        if (const auto found = expected.find (parameter->paramID); found != expected.end())
            wanted = parameter->convertTo0to1 (parameter->convertFrom0to1 (parameter->convertTo0to1 (found->second)));

        // Both sides are normalised, so the tolerance applies across every range alike.
        if (std::abs (parameter->getValue() - wanted) > tolerance)
            return false;
    }

    return true;
}

bool GsPresetSource::supportsUserPresets() const { return false; }

bool GsPresetSource::supportsFileImportExport() const { return false; }

bool GsPresetSource::exportPresetToFile (const juce::File&) { return false; }

bool GsPresetSource::importPresetFromFile (const juce::File&) { return false; }

// Returned though file import and export are unsupported.
juce::String GsPresetSource::getPresetFileWildcard() const { return "*.gloamspire"; }
} // namespace gs
