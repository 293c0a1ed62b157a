/*
 * Drives a GloamspireProcessor from tests: sets parameters through its state tree with host
 * notification, builds seeded noise and constant buffers, runs processing in place either as one
 * call or as host-sized blocks, and copies out both meter rings. processInBlocks uses processBlock
 * on views that forEachBlock cuts from the caller's buffer, so the processed audio ends up in that
 * buffer.
 */
#include "tests/processor/ProcessorAudio.h"

#include "processor/ParameterIds.h"
#include "tests/support/AudioBuffers.h"

#include <algorithm>

namespace ProcessorAudio
{
void setParameter (GloamspireProcessor& processor, const char* parameterId, float value)
{
    // getParameter gives null for an unknown id, and the assertion catches a mistyped id in debug
    // builds.
    auto* parameter = processor.apvts.getParameter (parameterId);
    jassert (parameter != nullptr);
    // The value is mapped from the parameter's own range to 0..1 first, so on a linear 0..100
    // range, 30 is sent as 0.3.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void silenceTheRoom (GloamspireProcessor& processor)
{
    setParameter (processor, ParameterIds::space, 0.0f);
    setParameter (processor, ParameterIds::echo, 0.0f);
}

juce::AudioBuffer<float> makeNoise (int numChannels, int numSamples, float amplitude, juce::int64 seed)
{
    juce::AudioBuffer<float> audio (numChannels, numSamples);
    // A fixed seed repeats the same samples on every run.
    juce::Random random (seed);

    // Channels draw one after another from a single generator, so they differ. nextFloat lies in
    // 0..1, and 2x - 1 spreads it over -1..1 before scaling.
    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            audio.setSample (channel, i, amplitude * (2.0f * random.nextFloat() - 1.0f));

    return audio;
}

juce::AudioBuffer<float> makeConstant (int numChannels, int numSamples, float value)
{
    juce::AudioBuffer<float> audio (numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        juce::FloatVectorOperations::fill (audio.getWritePointer (channel), value, numSamples);

    return audio;
}

void processBlock (GloamspireProcessor& processor, juce::AudioBuffer<float>& audio)
{
    // The MIDI buffer stays empty because only audio is fed.
    juce::MidiBuffer midi;
    processor.processBlock (audio, midi);
}

void processInBlocks (GloamspireProcessor& processor, juce::AudioBuffer<float>& audio, int blockSize)
{
    testaudio::forEachBlock (audio, blockSize, [&processor] (juce::AudioBuffer<float>& block, int)
                             { processBlock (processor, block); });
}

MeterHistory readMeterHistory (const GloamspireProcessor& processor)
{
    MeterHistory history;
    // getMeterHistory writes through raw pointers, so both vectors are sized first.
    history.input.resize (GloamspireProcessor::meterHistorySize);
    history.wet.resize (GloamspireProcessor::meterHistorySize);
    processor.getMeterHistory (history.input.data(), history.wet.data());
    return history;
}

int countAboveFloor (const std::vector<float>& ring)
{
    // Compares exactly with -120, so any level even slightly above the floor counts.
    return (int) std::count_if (ring.begin(), ring.end(), [] (float level)
                                { return level != -120.0f; });
}
} // namespace ProcessorAudio
