#include "tests/host/HostedPlugin.h"
#include "tests/host/VoiceSignal.h"
#include "tests/support/AudioBuffers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// About -1 dBFS: the output limiter's ceiling.
constexpr float ceiling = 0.8913f;

using Set = juce::AudioChannelSet;
using testaudio::sameSamples;

struct RenderSetup
{
    double sampleRate;
    int numChannels;
    int blockSize;

    juce::String describe() const
    {
        return juce::String (sampleRate) + " Hz, " + (numChannels == 1 ? "mono" : "stereo") + ", blocks of " + juce::String (blockSize);
    }
};

const double sampleRates[] = { 44100.0, 48000.0, 96000.0 };
const int blockSizes[] = { 1, 64, 512, 333, 1021 };

/** The plug-in on a mono or stereo bus, prepared for the rate and block size, as a DAW sets up an
    insert. */
std::unique_ptr<juce::AudioPluginInstance> createPlugin (const RenderSetup& setup)
{
    auto plugin = createPluginUnderTest (setup.sampleRate, setup.blockSize);

    if (plugin == nullptr)
        return nullptr;

    const auto set = setup.numChannels == 1 ? Set::mono() : Set::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);

    if (! plugin->setBusesLayout (layout))
    {
        ADD_FAILURE() << "the plug-in refused " << setup.describe();
        return nullptr;
    }

    return plugin;
}

/** Sets a host parameter, found by its name, to a normalised value with a change gesture, as a DAW
    does when the user moves a control. */
void setHostParameter (juce::AudioPluginInstance& plugin, const juce::String& name, float normalisedValue)
{
    for (auto* parameter : plugin.getParameters())
    {
        if (parameter->getName (64) == name)
        {
            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost (normalisedValue);
            parameter->endChangeGesture();
            return;
        }
    }

    ADD_FAILURE() << "no host parameter " << name;
}

/** Processes the audio in place in host blocks of blockSize samples (the last may be shorter). */
void render (juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& audio, int blockSize)
{
    juce::MidiBuffer midi;

    testaudio::forEachBlock (audio, blockSize, [&] (juce::AudioBuffer<float>& block, int)
                             {
        plugin.processBlock (block, midi);
        midi.clear(); });
}

/** The voice phrase through a new instance set up as given, after the parameter changes that
    configure applies to it. */
template <typename Configure>
juce::AudioBuffer<float> renderPhrase (const RenderSetup& setup, Configure&& configure, juce::AudioBuffer<float>* input = nullptr)
{
    auto plugin = createPlugin (setup);

    if (plugin == nullptr)
        return {};

    configure (*plugin);
    plugin->prepareToPlay (setup.sampleRate, setup.blockSize);

    auto audio = VoiceSignal::makePhrase (setup.sampleRate, setup.numChannels);

    if (input != nullptr)
        *input = audio;

    render (*plugin, audio, setup.blockSize);
    plugin->releaseResources();
    return audio;
}

double rmsOf (const juce::AudioBuffer<float>& audio, int start, int numSamples)
{
    double sum = 0.0;

    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        for (int i = start; i < start + numSamples; ++i)
            sum += (double) audio.getSample (channel, i) * audio.getSample (channel, i);

    return std::sqrt (sum / (numSamples * audio.getNumChannels()));
}

void leaveDefaults (juce::AudioPluginInstance&) {}
} // namespace

// With the default preset the singer gets a room: the closing pause carries the reverb and echo
// tail. The output never leaves the ceiling and does not depend on how the host cuts its blocks.
TEST (PluginAudioTest, VoiceGetsAWetTailOnEveryBusRateAndBlockSize)
{
    for (const auto rate : sampleRates)
    {
        for (const auto numChannels : { 1, 2 })
        {
            const RenderSetup reference { rate, numChannels, 512 };
            juce::AudioBuffer<float> dry;
            const auto wet = renderPhrase (reference, leaveDefaults, &dry);
            SCOPED_TRACE (reference.describe());
            ASSERT_EQ (wet.getNumSamples(), dry.getNumSamples());

            const auto tail = (int) (0.6 * rate);
            const auto tailStart = wet.getNumSamples() - tail;
            EXPECT_EQ (rmsOf (dry, tailStart, tail), 0.0);
            EXPECT_GT (rmsOf (wet, tailStart, tail), 0.003) << "no reverb or echo in the closing pause";
            EXPECT_LE (wet.getMagnitude (0, wet.getNumSamples()), ceiling);

            for (const auto blockSize : blockSizes)
            {
                if (blockSize == reference.blockSize)
                    continue;

                const RenderSetup setup { rate, numChannels, blockSize };
                SCOPED_TRACE (setup.describe());
                EXPECT_TRUE (sameSamples (renderPhrase (setup, leaveDefaults), wet));
            }
        }
    }
}

// With SPACE and ECHO at 0 before the voice starts, nothing is added: the voice comes back to the
// bit. (The host's parameter changes reach the plug-in with its first block; the phrase opens with
// enough silence for the controls to settle on 0 before the first sound.)
TEST (PluginAudioTest, DryVoicePassesUntouchedWithSpaceAndEchoAtZero)
{
    for (const auto rate : sampleRates)
    {
        for (const auto numChannels : { 1, 2 })
        {
            for (const auto blockSize : blockSizes)
            {
                const RenderSetup setup { rate, numChannels, blockSize };
                SCOPED_TRACE (setup.describe());

                juce::AudioBuffer<float> dry;
                const auto out = renderPhrase (
                    setup,
                    [] (juce::AudioPluginInstance& plugin)
                    {
                        setHostParameter (plugin, "SPACE", 0.0f);
                        setHostParameter (plugin, "ECHO", 0.0f);
                    },
                    &dry);

                EXPECT_TRUE (sameSamples (out, dry));
            }
        }
    }
}

// A voice four times too loud: the limiter holds every sample at or under the ceiling, and the
// output stays close to it.
TEST (PluginAudioTest, LoudVoiceNeverExceedsTheCeiling)
{
    for (const auto rate : sampleRates)
    {
        for (const auto numChannels : { 1, 2 })
        {
            const RenderSetup setup { rate, numChannels, 333 };
            SCOPED_TRACE (setup.describe());

            auto plugin = createPlugin (setup);
            ASSERT_NE (plugin, nullptr);
            setHostParameter (*plugin, "SCENE", 1.0f / 3.0f);
            setHostParameter (*plugin, "ECHO", 0.8f);
            plugin->prepareToPlay (setup.sampleRate, setup.blockSize);

            auto audio = VoiceSignal::makePhrase (rate, numChannels);
            audio.applyGain (4.0f);
            render (*plugin, audio, setup.blockSize);

            const auto peak = audio.getMagnitude (0, audio.getNumSamples());
            EXPECT_LE (peak, ceiling);
            EXPECT_GT (peak, 0.8f);

            for (int channel = 0; channel < numChannels; ++channel)
                for (int i = 0; i < audio.getNumSamples(); ++i)
                    ASSERT_TRUE (std::isfinite (audio.getSample (channel, i)));
        }
    }
}

// TALK ramps the voice out of the echo and the reverb send: a voice that starts on the sample where
// the ramp has reached exactly 0 (the 1441st after the switch at 48 kHz) adds nothing at all, one
// sample earlier it still leaves a trace in the tail. The dry voice itself always passes.
TEST (PluginAudioTest, TalkMutesTheSendOfANewVoiceWithinTheRamp)
{
    struct Row
    {
        double sampleRate;
        int numChannels, blockSize;
        int mutedFromSample; // 1-based, counted from the first sample after the switch
    };

    const Row rows[] = {
        { 48000.0, 2, 64, 1441 },
        { 48000.0, 1, 1, 1441 },
        { 48000.0, 2, 333, 1441 },
        { 44100.0, 2, 512, 1324 },
        { 96000.0, 1, 64, 2880 },
    };

    for (const auto& row : rows)
    {
        for (const auto voiceStart : { row.mutedFromSample, row.mutedFromSample - 1 })
        {
            const RenderSetup setup { row.sampleRate, row.numChannels, row.blockSize };
            SCOPED_TRACE (setup.describe() + ", voice from sample " + juce::String (voiceStart));

            auto plugin = createPlugin (setup);
            ASSERT_NE (plugin, nullptr);
            plugin->prepareToPlay (setup.sampleRate, setup.blockSize);

            // The switch lands on a block boundary, where the host hands it over.
            const auto switchAt = setup.blockSize * (int) std::ceil (0.1 * setup.sampleRate / setup.blockSize);
            auto before = juce::AudioBuffer<float> (setup.numChannels, switchAt);
            before.clear();
            render (*plugin, before, setup.blockSize);

            setHostParameter (*plugin, "TALK", 1.0f);

            const auto voiceLength = (int) (0.3 * setup.sampleRate);
            const auto voiceAt = voiceStart - 1;
            const auto total = voiceAt + voiceLength + (int) (1.0 * setup.sampleRate);
            juce::AudioBuffer<float> audio (setup.numChannels, total);
            audio.clear();

            const auto vowel = VoiceSignal::makeVowel (setup.sampleRate, setup.numChannels, voiceLength);

            for (int channel = 0; channel < setup.numChannels; ++channel)
                audio.copyFrom (channel, voiceAt, vowel, channel, 0, voiceLength);

            const auto dry = audio;
            render (*plugin, audio, setup.blockSize);

            const auto tailStart = voiceAt + voiceLength;
            const auto tailPeak = audio.getMagnitude (tailStart, total - tailStart);

            if (voiceStart == row.mutedFromSample)
            {
                EXPECT_TRUE (sameSamples (audio, dry));
                EXPECT_EQ (tailPeak, 0.0f);
            }
            else
            {
                EXPECT_GT (tailPeak, 0.0f) << "the first voice sample should still have leaked into the send";
            }
        }
    }
}
