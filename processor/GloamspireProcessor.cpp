#include "GloamspireProcessor.h"

#include "editor/GloamspireEditor.h"
#include "processor/ParameterIds.h"
#include "processor/StateBlob.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Level convention: a mean square at or below this reads as the floor.
constexpr double powerThreshold = 1.0e-12;
constexpr float levelFloorDb = -120.0f;

// Each ring entry covers one 40 ms window; the limiter recovers with a 50 ms time constant.
constexpr double meterWindowSeconds = 0.04;
constexpr double limiterReleaseSeconds = 0.05;

// The rate the engine falls back to, used by the meters and the limiter too when the host's rate is
// not a finite number.
constexpr double fallbackSampleRate = 48000.0;

/** The host's rate as the meter window and the limiter release use it. Any finite rate of 0 or
    more is taken as given (the engine replaces rates it cannot use on its own); a negative rate acts
    as 0, the slowest clock there is, and a rate that is not a finite number as the engine's 48 kHz,
    so that the window and the release stay finite and the limiter can always recover. */
double rateForMeterAndLimiter (double sampleRate)
{
    if (! std::isfinite (sampleRate))
        return fallbackSampleRate;

    return std::max (sampleRate, 0.0);
}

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

void GloamspireProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // The engine replaces a rate it cannot use by its own; it starts from the current settings with
    // empty lines.
    engine.prepare (sampleRate);
    engine.setParameters (readReverbSettings());
    engine.reset();

    // The chunk size of processBlock: longer host blocks are processed in several chunks.
    const auto chunk = (size_t) std::max (maximumExpectedSamplesPerBlock, 1);
    wetBufferL.resize (chunk, 0.0f);
    wetBufferR.resize (chunk, 0.0f);

    // The open window is discarded; the rings, their write index and the output level run on.
    meterEnergyIn = 0.0;
    meterEnergyWet = 0.0;
    meterSampleCount = 0;

    const auto rate = rateForMeterAndLimiter (sampleRate);
    const auto window = std::round (rate * meterWindowSeconds);
    meterWindowSamples = (int) std::clamp (window, 1.0, (double) std::numeric_limits<int>::max());

    limiterGain = 1.0f;
    limiterReleaseCoeff = (float) std::exp (-1.0 / (rate * limiterReleaseSeconds));
}

void GloamspireProcessor::releaseResources() {}

void GloamspireProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;

    const auto numChannels = buffer.getNumChannels();
    const auto numSamples = buffer.getNumSamples();

    if (numChannels <= 0 || numSamples <= 0)
        return;

    // Hosts prepare before they process; should one not, the engine has no lines yet and the block
    // passes unchanged rather than the engine reading storage it does not have.
    if (engine.preDelayLine.empty())
        return;

    engine.setParameters (readReverbSettings());

    const auto chunk = (int) wetBufferL.size();

    if (chunk <= 0)
        return;

    auto* left = buffer.getWritePointer (0);
    auto* right = numChannels > 1 ? buffer.getWritePointer (1) : nullptr;
    double blockEnergy = 0.0;

    for (int start = 0; start < numSamples; start += chunk)
    {
        const auto n = std::min (numSamples - start, chunk);
        auto* channelL = left + start;

        if (right == nullptr)
        {
            engine.process (channelL, nullptr, wetBufferL.data(), nullptr, n);

            for (int i = 0; i < n; ++i)
            {
                const auto dry = channelL[i];
                const auto wet = wetBufferL[(size_t) i];
                meterStep (dry, wet);

                auto y = dry + wet;

                if (limiterStep (std::abs (y)) < 1.0f)
                    y = juce::jlimit (-limiterCeiling, limiterCeiling, limiterGain * y);

                channelL[i] = y;
                blockEnergy += (double) y * (double) y;
            }
        }
        else
        {
            auto* channelR = right + start;
            engine.process (channelL, channelR, wetBufferL.data(), wetBufferR.data(), n);

            for (int i = 0; i < n; ++i)
            {
                const auto dryL = channelL[i];
                const auto dryR = channelR[i];
                const auto wetL = wetBufferL[(size_t) i];
                const auto wetR = wetBufferR[(size_t) i];
                meterStep (((double) dryR + (double) dryL) * 0.5, ((double) wetR + (double) wetL) * 0.5);

                auto yL = dryL + wetL;
                auto yR = dryR + wetR;

                // One gain for both channels keeps the stereo image while limiting.
                if (limiterStep (std::max (std::abs (yL), std::abs (yR))) < 1.0f)
                {
                    yL = juce::jlimit (-limiterCeiling, limiterCeiling, limiterGain * yL);
                    yR = juce::jlimit (-limiterCeiling, limiterCeiling, limiterGain * yR);
                }

                channelL[i] = yL;
                channelR[i] = yR;

                const auto mid = ((double) yR + (double) yL) * 0.5;
                blockEnergy += mid * mid;
            }
        }
    }

    outputLevelDb.store (powerToDb (blockEnergy / numSamples), std::memory_order_relaxed);
}

void GloamspireProcessor::meterStep (double dry, double wet) noexcept
{
    meterEnergyIn += dry * dry;
    meterEnergyWet += wet * wet;
    meterSampleCount += 1;

    // Windows run across chunk and block boundaries, so one may close in the middle of a block.
    if (meterSampleCount >= meterWindowSamples)
    {
        const auto k = historyWriteIndex.load (std::memory_order_relaxed);
        const auto entry = (size_t) k;
        inputHistoryDb[entry].store (powerToDb (meterEnergyIn / meterSampleCount), std::memory_order_relaxed);
        wetHistoryDb[entry].store (powerToDb (meterEnergyWet / meterSampleCount), std::memory_order_relaxed);
        historyWriteIndex.store ((k + 1) % meterHistorySize, std::memory_order_relaxed);

        meterEnergyIn = 0.0;
        meterEnergyWet = 0.0;
        meterSampleCount = 0;
    }
}

float GloamspireProcessor::limiterStep (float peak) noexcept
{
    // Single precision throughout: the attack is instant and the gain recovers towards 1 by the
    // fraction 1 - limiterReleaseCoeff of the remaining distance per frame.
    const auto target = peak > limiterCeiling ? limiterCeiling / peak : 1.0f;
    const auto released = (1.0f - limiterGain) * (1.0f - limiterReleaseCoeff) + limiterGain;
    limiterGain = std::min (target, released);
    return limiterGain;
}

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
