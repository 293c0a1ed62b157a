#include "processor/GloamspireProcessor.h"
#include "processor/ParameterIds.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

namespace
{
constexpr double sampleRate = 48000.0;

/** A few seconds of noise at a singing level, cut into host blocks round-robin so that the reverb
    always has fresh input. */
juce::AudioBuffer<float> makeInput (int numSamples)
{
    juce::AudioBuffer<float> input (2, numSamples);
    juce::Random random (1);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < numSamples; ++i)
            input.setSample (channel, i, 0.3f * (2.0f * random.nextFloat() - 1.0f));

    return input;
}
} // namespace

// The whole processBlock (snapshot, engine, mix, limiter, meters) on a stereo bus at 48 kHz, in
// blocks of the prepared size; the counter is the time per stereo frame. Copying the next block
// of input into the host buffer is part of the measured time (about 1 % of it).
static void processBlockStereo (benchmark::State& state)
{
    const auto scene = (int) state.range (0);
    const auto blockSize = (int) state.range (1);

    GloamspireProcessor processor;
    auto* sceneParameter = processor.apvts.getParameter (ParameterIds::scene);
    sceneParameter->setValueNotifyingHost (sceneParameter->convertTo0to1 ((float) scene));
    processor.prepareToPlay (sampleRate, blockSize);

    const auto input = makeInput (blockSize * 256);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    int start = 0;

    for (auto _ : state)
    {
        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, input, channel, start, blockSize);

        processor.processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
        start = (start + blockSize) % input.getNumSamples();
    }

    state.counters["time/frame"] = benchmark::Counter ((double) blockSize,
                                                       benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetLabel (SceneNames::all[scene]);
}

BENCHMARK (processBlockStereo)->ArgsProduct ({ { 3, 0, 1, 2 }, { 64, 512 } })->Unit (benchmark::kMicrosecond);

// A new instance: parameter tree, preset source with the default preset loaded, meters and the
// engine record (the engine's lines are sized later, by prepareToPlay).
static void processorConstruction (benchmark::State& state)
{
    for (auto _ : state)
    {
        GloamspireProcessor processor;
        benchmark::DoNotOptimize (&processor);
    }
}

BENCHMARK (processorConstruction)->Unit (benchmark::kMicrosecond);
