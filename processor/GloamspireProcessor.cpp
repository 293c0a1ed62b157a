#include "GloamspireProcessor.h"

#include "editor/GloamspireEditor.h"
#include "processor/ParameterIds.h"
#include "processor/StateBlob.h"

namespace
{
// Level convention: a mean square at or below this reads as the floor.
constexpr double powerThreshold = 1.0e-12;
constexpr float levelFloorDb = -120.0f;

juce::StringArray sceneChoices()
{
    juce::StringArray choices;

    for (int i = 0; i < SceneNames::numChoices; ++i)
        choices.add (SceneNames::all[i]);

    return choices;
}

float rawValueOr (const juce::AudioProcessorValueTreeState& tree, const char* parameterId, float fallback)
{
    if (const auto* value = tree.getRawParameterValue (parameterId))
        return value->load();

    return fallback;
}
} // namespace

float powerToDb (double meanSquare)
{
    if (! (meanSquare > powerThreshold))
        return levelFloorDb;

    return juce::jmax ((float) (10.0 * std::log10 (meanSquare)), levelFloorDb);
}

GloamspireProcessor::GloamspireProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, ParameterIds::stateType, createParameterLayout()),
      presetSource (apvts)
{
    if (! gs::GsPresetSource::hasCurrentPreset (apvts))
        static_cast<parvolund::PresetSource&> (presetSource).loadPreset (0);

    for (auto& entry : inputHistoryDb)
        entry.store (levelFloorDb, std::memory_order_relaxed);

    for (auto& entry : wetHistoryDb)
        entry.store (levelFloorDb, std::memory_order_relaxed);

    // The chunk size until the host prepares the processor.
    constexpr size_t initialChunk = 512;
    wetBufferL.assign (initialChunk, 0.0f);
    wetBufferR.assign (initialChunk, 0.0f);
}

GloamspireProcessor::~GloamspireProcessor() = default;

juce::AudioProcessorValueTreeState::ParameterLayout GloamspireProcessor::createParameterLayout()
{
    constexpr int versionHint = 1;
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { ParameterIds::scene, versionHint }, "SCENE", sceneChoices(), 3));
    layout.add (std::make_unique<juce::AudioParameterInt> (juce::ParameterID { ParameterIds::space, versionHint }, "SPACE", 0, 100, 40));
    layout.add (std::make_unique<juce::AudioParameterInt> (juce::ParameterID { ParameterIds::size, versionHint }, "SIZE", 0, 100, 50));
    layout.add (std::make_unique<juce::AudioParameterInt> (juce::ParameterID { ParameterIds::tone, versionHint }, "TONE", 0, 100, 50));
    layout.add (std::make_unique<juce::AudioParameterInt> (juce::ParameterID { ParameterIds::echo, versionHint }, "ECHO", 0, 100, 30));
    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { ParameterIds::talk, versionHint }, "TALK", false));

    return layout;
}

ReverbSettings GloamspireProcessor::readReverbSettings() const
{
    ReverbSettings settings;
    settings.scene = 3;

    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (apvts.getParameter (ParameterIds::scene)))
    {
        const auto* raw = apvts.getRawParameterValue (ParameterIds::scene);
        const auto index = raw != nullptr ? juce::roundToInt (raw->load()) : choice->getIndex();

        // Scenes are matched by their choice text, not by the choice index.
        auto nameIndex = juce::isPositiveAndBelow (index, choice->choices.size()) ? index : choice->getIndex();
        const auto name = choice->choices[nameIndex];

        for (int scene = 0; scene < SceneNames::count; ++scene)
            if (name == SceneNames::all[scene])
                settings.scene = scene;
    }

    settings.space = rawValueOr (apvts, ParameterIds::space, 40.0f);
    settings.size = rawValueOr (apvts, ParameterIds::size, 50.0f);
    settings.tone = rawValueOr (apvts, ParameterIds::tone, 50.0f);
    settings.echo = rawValueOr (apvts, ParameterIds::echo, 30.0f);
    settings.clear = 0.0;
    settings.talk = rawValueOr (apvts, ParameterIds::talk, 0.0f) > 0.5f;

    return settings;
}

const juce::String GloamspireProcessor::getName() const { return ParameterIds::stateType; }

void GloamspireProcessor::prepareToPlay (double, int) {}

void GloamspireProcessor::releaseResources() {}

void GloamspireProcessor::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) {}

double GloamspireProcessor::getTailLengthSeconds() const { return 20.0; }

bool GloamspireProcessor::acceptsMidi() const { return false; }

bool GloamspireProcessor::producesMidi() const { return false; }

juce::AudioProcessorEditor* GloamspireProcessor::createEditor()
{
    return new GloamspireEditor (*this);
}

bool GloamspireProcessor::hasEditor() const { return true; }

int GloamspireProcessor::getNumPrograms() { return 1; }

int GloamspireProcessor::getCurrentProgram() { return 0; }

void GloamspireProcessor::setCurrentProgram (int) {}

const juce::String GloamspireProcessor::getProgramName (int index)
{
    // VST3 hosts list the single program by this name, and the VST3 validator refuses a program
    // without one.
    return index == 0 ? "Default" : juce::String();
}

void GloamspireProcessor::changeProgramName (int, const juce::String&) {}

void GloamspireProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto state = apvts.copyState();

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void GloamspireProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (! StateBlob::isSafeToParse (data, sizeInBytes))
        return;

    const auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (ParameterIds::stateType))
        return;

    auto state = juce::ValueTree::fromXml (*xml);
    StateBlob::dropNonFiniteParameterValues (state);
    apvts.replaceState (state);
    presetSource.stateReplaced();
}

bool GloamspireProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto& output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}

float GloamspireProcessor::getOutputLevelDb() const
{
    return outputLevelDb.load (std::memory_order_relaxed);
}

void GloamspireProcessor::getMeterHistory (float* inputDb, float* wetDb) const
{
    const auto oldest = historyWriteIndex.load (std::memory_order_relaxed);

    for (int i = 0; i < meterHistorySize; ++i)
    {
        const auto k = (size_t) ((oldest + i) % meterHistorySize);
        inputDb[i] = inputHistoryDb[k].load (std::memory_order_relaxed);
        wetDb[i] = wetHistoryDb[k].load (std::memory_order_relaxed);
    }
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new GloamspireProcessor();
}
