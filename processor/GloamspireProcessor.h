#pragma once

#include "engine/ReverbEngine.h"
#include "engine/ReverbSettings.h"
#include "presets/GsPresetSource.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <vector>

/** One plug-in instance: the host parameters and their state, the preset source, the reverb
    engine with its scratch buffers, the output limiter and the level histories that the editor
    shows. The framework's VST3 wrapper creates it through createPluginFilter and drives it:
    processBlock on the host's audio thread, the editor and the preset source on the message
    thread, state save and restore on any host thread. */
class GloamspireProcessor : public juce::AudioProcessor
{
public:
    GloamspireProcessor();
    ~GloamspireProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    /** Copies the current parameter values without locks; called on the audio thread. */
    ReverbSettings readReverbSettings() const;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;

    using AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    static constexpr int meterHistorySize = 100;

    /** Ceiling of the output limiter, about -1 dBFS (0.8913000226020813 as a float). */
    static constexpr float limiterCeiling = 0.8913f;

    /** Level of the last processed block in dB; message thread, lock-free. */
    float getOutputLevelDb() const;

    /** Copies both 40 ms level rings, oldest entry first, into two arrays of meterHistorySize
        floats; message thread, lock-free. */
    void getMeterHistory (float* inputDb, float* wetDb) const;

    juce::AudioProcessorValueTreeState apvts;
    gs::GsPresetSource presetSource;

private:
    // One frame into the open meter window: the dry (mid) and wet (mid) samples.
    void meterStep (double dry, double wet) noexcept;

    // The linked limiter's gain for a frame whose larger magnitude is peak.
    float limiterStep (float peak) noexcept;

    std::atomic<float> outputLevelDb { -120.0f };
    std::array<std::atomic<float>, meterHistorySize> inputHistoryDb {};
    std::array<std::atomic<float>, meterHistorySize> wetHistoryDb {};
    std::atomic<int> historyWriteIndex { 0 };

    // Audio-thread state of the meter window that is being summed (40 ms at the prepared rate).
    double meterEnergyIn = 0.0;
    double meterEnergyWet = 0.0;
    int meterSampleCount = 0;
    int meterWindowSamples = 1920;

    ReverbEngine engine;

    std::vector<float> wetBufferL;
    std::vector<float> wetBufferR;
    float limiterReleaseCoeff = 0.0f;
    float limiterGain = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GloamspireProcessor)
};

/** A mean square as a power level in dB, floored at -120 dB (also for silence and NaN). */
float powerToDb (double meanSquare);
