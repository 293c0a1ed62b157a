#include "processor/GloamspireProcessor.h"
#include "processor/ParameterIds.h"
#include "tests/processor/ProcessorAudio.h"
#include "tests/support/AudioBuffers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace ProcessorAudio;
using testaudio::forEachBlock;
using testaudio::sameSamples;

namespace
{
constexpr float ceiling = GloamspireProcessor::limiterCeiling;

// 10 * log10 (0.5^2): the level of a steady 0.5.
constexpr float halfLevelDb = -6.0206f;

/** What the processor must output before its limiter acts: the dry input plus the wet signal of a
    second engine that gets the same calls in the same order (prepare, snapshot, reset; per host
    block one snapshot, then one call per chunk of the prepared size, with null right pointers for
    a mono buffer). */
class DryPlusWet
{
public:
    DryPlusWet (const GloamspireProcessor& processorToFollow, double sampleRate, int maximumBlockSize)
        : processor (processorToFollow),
          chunk (std::max (maximumBlockSize, 1)),
          wetL ((size_t) chunk),
          wetR ((size_t) chunk)
    {
        engine->prepare (sampleRate);
        engine->setParameters (processor.readReverbSettings());
        engine->reset();
    }

    /** dry + wet of one host block, in float; the block is left as it is. */
    juce::AudioBuffer<float> mix (const juce::AudioBuffer<float>& block)
    {
        // A copy of its own: copying a buffer that refers to a host's channels would refer to them too.
        juce::AudioBuffer<float> sum;
        sum.makeCopyOf (block);
        engine->setParameters (processor.readReverbSettings());
        const auto stereo = block.getNumChannels() > 1;

        for (int start = 0; start < block.getNumSamples(); start += chunk)
        {
            const auto n = std::min (chunk, block.getNumSamples() - start);
            engine->process (block.getReadPointer (0, start),
                             stereo ? block.getReadPointer (1, start) : nullptr,
                             wetL.data(),
                             stereo ? wetR.data() : nullptr,
                             n);

            for (int i = 0; i < n; ++i)
            {
                sum.setSample (0, start + i, block.getSample (0, start + i) + wetL[(size_t) i]);

                if (stereo)
                    sum.setSample (1, start + i, block.getSample (1, start + i) + wetR[(size_t) i]);
            }
        }

        return sum;
    }

private:
    const GloamspireProcessor& processor;
    std::unique_ptr<ReverbEngine> engine = std::make_unique<ReverbEngine>();
    int chunk;
    std::vector<float> wetL, wetR;
};

/** A signal whose middle part is loud enough to be limited: quiet noise, a loud burst, quiet
    noise again. */
juce::AudioBuffer<float> quietThenLoud (int numChannels, double sampleRate)
{
    // The quiet part outlasts the first echo (300 ms) and its way through the reverb.
    const auto quiet = (int) (0.6 * sampleRate);
    const auto loud = (int) (0.2 * sampleRate);
    auto audio = makeNoise (numChannels, quiet + loud + quiet / 2, 0.2f, 7);

    for (int channel = 0; channel < numChannels; ++channel)
        juce::FloatVectorOperations::multiply (audio.getWritePointer (channel, quiet), 7.5f, loud);

    return audio;
}

float peakOfFrame (const juce::AudioBuffer<float>& audio, int i)
{
    auto peak = std::abs (audio.getSample (0, i));

    if (audio.getNumChannels() > 1)
        peak = std::max (peak, std::abs (audio.getSample (1, i)));

    return peak;
}

/** The limiter's gain on each of numFrames frames of a steady 0.5: with an empty room the output is
    0.5 * gain exactly, so twice the output is the gain. */
std::vector<float> gainsOverSteadyHalf (GloamspireProcessor& processor, int numFrames)
{
    auto audio = makeConstant (2, numFrames, 0.5f);
    processBlock (processor, audio);

    std::vector<float> gains;

    for (int i = 0; i < numFrames; ++i)
    {
        EXPECT_EQ (audio.getSample (0, i), audio.getSample (1, i)) << "one gain for both channels, frame " << i;
        gains.push_back (2.0f * audio.getSample (0, i));
    }

    return gains;
}

/** The same after a first frame of its own. */
std::vector<float> gainsAfterFirstFrame (GloamspireProcessor& processor, float firstFrameL, float firstFrameR, int numFrames)
{
    auto first = makeConstant (2, 1, 0.0f);
    first.setSample (0, 0, firstFrameL);
    first.setSample (1, 0, firstFrameR);
    processBlock (processor, first);
    return gainsOverSteadyHalf (processor, numFrames);
}

class GloamspireProcessorAudioTest : public ::testing::Test
{
protected:
    GloamspireProcessor processor;
};
} // namespace

TEST_F (GloamspireProcessorAudioTest, SilenceWritesTheFloorToBothRingsAndTheOutputLevel)
{
    processor.prepareToPlay (48000.0, 512);
    auto loud = makeNoise (2, 5 * 48000, 0.5f, 1);
    processInBlocks (processor, loud, 512);

    const auto before = readMeterHistory (processor);
    ASSERT_EQ (countAboveFloor (before.input), 100);
    ASSERT_EQ (countAboveFloor (before.wet), 100);
    ASSERT_GT (processor.getOutputLevelDb(), -120.0f);

    // A new preparation silences the room; the rings run on and are overwritten window by window.
    processor.prepareToPlay (48000.0, 512);
    auto silence = makeConstant (2, 4 * 48000, 0.0f);
    processInBlocks (processor, silence, 512);

    const auto after = readMeterHistory (processor);
    EXPECT_EQ (countAboveFloor (after.input), 0);
    EXPECT_EQ (countAboveFloor (after.wet), 0);
    EXPECT_EQ (processor.getOutputLevelDb(), -120.0f);
    EXPECT_EQ (silence.findMinMax (0, 0, silence.getNumSamples()), juce::Range<float>());
    EXPECT_EQ (silence.findMinMax (1, 0, silence.getNumSamples()), juce::Range<float>());
}

TEST_F (GloamspireProcessorAudioTest, EmptyBuffersChangeNothing)
{
    GloamspireProcessor twin;

    for (auto* p : { &processor, &twin })
        p->prepareToPlay (48000.0, 512);

    // Part of a window is open and the limiter is reducing when the empty buffers arrive.
    auto first = makeNoise (2, 2500, 1.5f, 3);
    auto firstTwin = first;
    processInBlocks (processor, first, 512);
    processInBlocks (twin, firstTwin, 512);

    const auto level = processor.getOutputLevelDb();
    const auto history = readMeterHistory (processor);

    // A scene change waiting in the parameters must not be taken by an empty call either.
    setParameter (processor, ParameterIds::scene, 0.0f);

    juce::AudioBuffer<float> noChannels (0, 512), noSamples (2, 0), monoNoSamples (1, 0), nothing (0, 0);

    for (auto* empty : { &noChannels, &noSamples, &monoNoSamples, &nothing })
        processBlock (processor, *empty);

    EXPECT_EQ (processor.getOutputLevelDb(), level);
    EXPECT_EQ (readMeterHistory (processor).input, history.input);
    EXPECT_EQ (readMeterHistory (processor).wet, history.wet);

    setParameter (twin, ParameterIds::scene, 0.0f);
    auto next = makeNoise (2, 5000, 0.8f, 4);
    auto nextTwin = next;
    processInBlocks (processor, next, 512);
    processInBlocks (twin, nextTwin, 512);

    EXPECT_TRUE (sameSamples (next, nextTwin));
    EXPECT_EQ (readMeterHistory (processor).input, readMeterHistory (twin).input);
    EXPECT_EQ (readMeterHistory (processor).wet, readMeterHistory (twin).wet);
    EXPECT_EQ (processor.getOutputLevelDb(), twin.getOutputLevelDb());
}

TEST_F (GloamspireProcessorAudioTest, BlockBeforeAnyPreparePassesUnchanged)
{
    auto audio = makeNoise (2, 600, 0.5f, 9);
    const auto dry = audio;
    processBlock (processor, audio);

    EXPECT_TRUE (sameSamples (audio, dry));
    EXPECT_EQ (processor.getOutputLevelDb(), -120.0f);
}

// A host block longer than the prepared size is processed in chunks of that size (2000 after a
// prepare of 512: 512, 512, 512 and 464), which must sound exactly like one piece.
TEST_F (GloamspireProcessorAudioTest, LongHostBlocksAreChunkedWithoutAnyTrace)
{
    struct Row
    {
        int numChannels, preparedSize, hostBlock;
    };

    const Row rows[] = {
        { 2, 512, 2000 },
        { 1, 512, 2000 },
        { 2, 512, 1537 },
        { 2, 64, 4096 },
        { 2, 1, 300 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.numChannels) + " channels, prepared " + juce::String (row.preparedSize) + ", host blocks " + juce::String (row.hostBlock));

        GloamspireProcessor chunked, whole;
        chunked.prepareToPlay (48000.0, row.preparedSize);
        whole.prepareToPlay (48000.0, row.hostBlock);

        auto audio = quietThenLoud (row.numChannels, 48000.0);
        auto reference = audio;
        processInBlocks (chunked, audio, row.hostBlock);
        processInBlocks (whole, reference, row.hostBlock);

        EXPECT_TRUE (sameSamples (audio, reference));
        EXPECT_EQ (readMeterHistory (chunked).input, readMeterHistory (whole).input);
        EXPECT_EQ (readMeterHistory (chunked).wet, readMeterHistory (whole).wet);
        EXPECT_EQ (chunked.getOutputLevelDb(), whole.getOutputLevelDb());
    }
}

// Until the first frame above the ceiling the output is the float sum dry + wet to the bit; from
// that frame on one gain acts on both channels and nothing exceeds the ceiling.
TEST_F (GloamspireProcessorAudioTest, OutputIsDryPlusWetUntilTheFirstPeakThenLimitedBelowTheCeiling)
{
    struct Row
    {
        int numChannels, blockSize;
    };

    for (const auto& row : { Row { 2, 512 }, Row { 1, 512 }, Row { 2, 37 } })
    {
        SCOPED_TRACE (juce::String (row.numChannels) + " channels, blocks of " + juce::String (row.blockSize));

        GloamspireProcessor fresh;
        fresh.prepareToPlay (48000.0, row.blockSize);
        DryPlusWet expected (fresh, 48000.0, row.blockSize);

        auto audio = quietThenLoud (row.numChannels, 48000.0);
        juce::AudioBuffer<float> sum (row.numChannels, audio.getNumSamples());

        forEachBlock (audio, row.blockSize, [&] (juce::AudioBuffer<float>& block, int start)
                      {
            const auto blockSum = expected.mix (block);

            for (int channel = 0; channel < row.numChannels; ++channel)
                sum.copyFrom (channel, start, blockSum, channel, 0, block.getNumSamples());

            processBlock (fresh, block); });

        int firstPeak = 0;

        while (firstPeak < sum.getNumSamples() && peakOfFrame (sum, firstPeak) <= ceiling)
            ++firstPeak;

        ASSERT_GT (firstPeak, 10000);
        ASSERT_LT (firstPeak, sum.getNumSamples());

        int passed = 0, linked = 0;

        for (int i = 0; i < sum.getNumSamples(); ++i)
        {
            for (int channel = 0; channel < row.numChannels; ++channel)
            {
                const auto y = sum.getSample (channel, i);
                const auto out = audio.getSample (channel, i);

                if (i < firstPeak)
                    passed += out == y ? 1 : 0;
                else
                    EXPECT_LE (std::abs (out), ceiling) << "frame " << i;
            }

            // Unclamped frames after the first peak show the common gain as out / (dry + wet).
            if (row.numChannels == 2 && i >= firstPeak)
            {
                const auto yL = sum.getSample (0, i), yR = sum.getSample (1, i);
                const auto outL = audio.getSample (0, i), outR = audio.getSample (1, i);

                if (std::abs (yL) > 0.01f && std::abs (yR) > 0.01f && std::abs (outL) < ceiling && std::abs (outR) < ceiling)
                {
                    EXPECT_NEAR (outL / yL, outR / yR, 1.0e-6f) << "frame " << i;
                    ++linked;
                }
            }
        }

        EXPECT_EQ (passed, firstPeak * row.numChannels);
        EXPECT_LT (std::abs (audio.getSample (0, firstPeak)), std::abs (sum.getSample (0, firstPeak)));

        if (row.numChannels == 2)
        {
            EXPECT_GT (linked, 1000);
        }
    }
}

TEST_F (GloamspireProcessorAudioTest, LimiterCatchesAFramePeakAndRecoversByTheReleaseFractionPerSample)
{
    silenceTheRoom (processor);
    processor.prepareToPlay (48000.0, 512);

    auto audio = makeConstant (2, 1, 0.0f);
    audio.setSample (0, 0, 2.0f);
    audio.setSample (1, 0, 0.5f);
    processBlock (processor, audio);

    // target = 0.8913 / 2 = 0.44565, on both channels.
    EXPECT_FLOAT_EQ (audio.getSample (0, 0), 0.8913f);
    EXPECT_NEAR (audio.getSample (1, 0), 0.2228f, 1.0e-4f);
    EXPECT_FLOAT_EQ (2.0f * audio.getSample (1, 0), 0.44565f);

    // exp (-1 / (48000 * 0.05)) as a float.
    const auto release = 0.99958342f;
    auto previous = 0.44565f;
    const auto gains = gainsOverSteadyHalf (processor, 2000);

    for (size_t k = 0; k < gains.size(); ++k)
    {
        const auto recovered = (double) gains[k] - (double) previous;
        EXPECT_NEAR (recovered / (1.0 - (double) previous), 1.0 - (double) release, 2.0e-6) << "frame " << k;
        previous = gains[k];
    }

    // After 2000 frames the distance to 1 has shrunk by release^2000 (0.434).
    EXPECT_NEAR (1.0 - gains.back(), (1.0 - 0.44565) * std::pow ((double) release, 2000.0), 1.0e-4);
}

// In single precision the recovery stops where (1 - g) * (1 - release) is less than half a step of
// g: at 48 kHz at 0.99992847, and a shallower reduction does not recover at all. The gain then
// stays until the next prepareToPlay, which restores bit-exact pass-through.
TEST_F (GloamspireProcessorAudioTest, RecoveryStopsShortOfOneUntilTheNextPrepare)
{
    struct Row
    {
        float firstPeak, finalGain;
        double earliestStall, latestStall; // seconds
    };

    const Row rows[] = {
        { 2.0f, 0.99992847f, 0.40, 0.48 },
        { ceiling / 0.99995f, ceiling / (ceiling / 0.99995f), 0.0, 0.0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.firstPeak);

        GloamspireProcessor fresh;
        silenceTheRoom (fresh);
        fresh.prepareToPlay (48000.0, 512);

        const auto gains = gainsAfterFirstFrame (fresh, row.firstPeak, row.firstPeak, 96000);

        size_t stall = 0;

        while (stall < gains.size() && gains[stall] != row.finalGain)
            ++stall;

        ASSERT_LT (stall, gains.size()) << "gain never reached " << row.finalGain << ", last " << gains.back();
        EXPECT_GE ((double) (stall + 1) / 48000.0, row.earliestStall);
        EXPECT_LE ((double) stall / 48000.0, row.latestStall);

        for (auto k = stall; k < gains.size(); ++k)
            ASSERT_EQ (gains[k], row.finalGain) << "frame " << k;

        EXPECT_LT (row.finalGain, 1.0f);

        fresh.prepareToPlay (48000.0, 512);
        auto after = makeNoise (2, 4800, 0.8f, 5);
        const auto dry = after;
        processBlock (fresh, after);
        EXPECT_TRUE (sameSamples (after, dry));
    }
}

// Output level: the power of the limited mid signal of the block. Input ring: the power of the dry
// mid before the limiter. Channels above the second are left as they came.
TEST_F (GloamspireProcessorAudioTest, LevelsMeasureTheMidBeforeAndAfterTheLimiter)
{
    struct Row
    {
        const char* description;
        std::vector<float> channelValues;
        float inputDb, outputDb;
    };

    const Row rows[] = {
        { "stereo 0.5, 0.5", { 0.5f, 0.5f }, halfLevelDb, halfLevelDb },
        { "stereo 0.5, -0.5", { 0.5f, -0.5f }, -120.0f, -120.0f },
        { "stereo 0.5, 0", { 0.5f, 0.0f }, -12.0412f, -12.0412f },
        { "mono 0.5", { 0.5f }, halfLevelDb, halfLevelDb },
        { "stereo 2, 2 (limited to the ceiling)", { 2.0f, 2.0f }, 6.0206f, -0.99949f },
        { "mono 2 (limited to the ceiling)", { 2.0f }, 6.0206f, -0.99949f },
        { "three channels", { 0.5f, 0.5f, 0.7f }, halfLevelDb, halfLevelDb },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.description);

        GloamspireProcessor fresh;
        silenceTheRoom (fresh);
        fresh.prepareToPlay (48000.0, 512);

        const auto numChannels = (int) row.channelValues.size();
        juce::AudioBuffer<float> audio (numChannels, 1920);

        for (int channel = 0; channel < numChannels; ++channel)
            juce::FloatVectorOperations::fill (audio.getWritePointer (channel), row.channelValues[(size_t) channel], 1920);

        processBlock (fresh, audio);

        const auto history = readMeterHistory (fresh);
        EXPECT_NEAR (history.input.back(), row.inputDb, 1.0e-3f);
        EXPECT_EQ (history.wet.back(), -120.0f);
        EXPECT_NEAR (fresh.getOutputLevelDb(), row.outputDb, 1.0e-3f);

        if (numChannels > 2)
        {
            EXPECT_EQ (audio.findMinMax (2, 0, 1920), juce::Range<float> (0.7f, 0.7f));
        }
    }
}

// The engine replaces rates it cannot use by 48 kHz (its echo of an impulse then comes after 300 ms
// at 48 kHz, 14400 samples, in HALL at SIZE 50); the meter window and the limiter's release follow
// the host's rate as given. Rates that are not finite numbers act as 48 kHz for the meters and the
// limiter too, and a negative rate as 0.
TEST_F (GloamspireProcessorAudioTest, RateDecidesWindowAndReleaseWhileTheEngineReplacesUnusableRates)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto infinity = std::numeric_limits<double>::infinity();

    struct Row
    {
        double rate;
        int windowSamples;
        float releaseCoeff;
        int echoSamples;
    };

    const Row rows[] = {
        { 44100.0, 1764, 0.99954659f, 13230 },
        { 48000.0, 1920, 0.99958342f, 14400 },
        { 96000.0, 3840, 0.99979169f, 28800 },
        { 1000.0, 40, 0.98019867f, 14400 },
        { 500.0, 20, 0.96078944f, 14400 },
        { 0.0, 1, 0.0f, 14400 },
        { -1.0, 1, 0.0f, 14400 },
        { nan, 1920, 0.99958342f, 14400 },
        { infinity, 1920, 0.99958342f, 14400 },
        { -infinity, 1920, 0.99958342f, 14400 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.rate);

        {
            GloamspireProcessor fresh;
            fresh.prepareToPlay (row.rate, 4096);
            auto almost = makeConstant (2, row.windowSamples - 1, 0.5f);
            processBlock (fresh, almost);
            EXPECT_EQ (countAboveFloor (readMeterHistory (fresh).input), 0);

            auto last = makeConstant (2, 1, 0.5f);
            processBlock (fresh, last);
            const auto history = readMeterHistory (fresh);
            EXPECT_EQ (countAboveFloor (history.input), 1);
            EXPECT_NEAR (history.input.back(), halfLevelDb, 1.0e-3f);
        }

        {
            GloamspireProcessor fresh;
            silenceTheRoom (fresh);
            fresh.prepareToPlay (row.rate, 512);
            const auto gains = gainsAfterFirstFrame (fresh, 2.0f, 2.0f, 1);
            const auto reduced = (double) (ceiling / 2.0f);
            const auto measured = 1.0 - ((double) gains[0] - reduced) / (1.0 - reduced);
            EXPECT_NEAR (measured, row.releaseCoeff, 1.0e-6);
        }

        {
            GloamspireProcessor fresh;
            setParameter (fresh, ParameterIds::space, 0.0f);
            setParameter (fresh, ParameterIds::echo, 100.0f);
            fresh.prepareToPlay (row.rate, 512);

            auto impulse = makeConstant (2, 30000, 0.0f);
            impulse.setSample (0, 0, 0.5f);
            impulse.setSample (1, 0, 0.5f);
            processInBlocks (fresh, impulse, 512);

            int firstEcho = 1;

            while (firstEcho < impulse.getNumSamples() && impulse.getSample (0, firstEcho) == 0.0f)
                ++firstEcho;

            EXPECT_EQ (firstEcho, row.echoSamples);
        }
    }
}

// Windows are counted in samples across chunk and block boundaries: with one-sample blocks at
// 48 kHz one window closes every 1920 blocks.
TEST_F (GloamspireProcessorAudioTest, WindowsCloseEveryFortyMillisecondsAcrossBlocks)
{
    struct Row
    {
        double rate;
        int preparedSize, hostBlock, windowSamples;
    };

    const Row rows[] = {
        { 48000.0, 1, 1, 1920 },
        { 48000.0, 512, 37, 1920 },
        { 44100.0, 512, 512, 1764 },
        { 96000.0, 512, 2000, 3840 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.rate) + " Hz, host blocks of " + juce::String (row.hostBlock));

        GloamspireProcessor fresh;
        fresh.prepareToPlay (row.rate, row.preparedSize);

        const auto total = 3 * row.windowSamples + row.hostBlock;
        auto audio = makeConstant (2, total, 0.5f);
        int processed = 0, mismatches = 0;

        forEachBlock (audio, row.hostBlock, [&] (juce::AudioBuffer<float>& block, int)
                      {
            processBlock (fresh, block);
            processed += block.getNumSamples();

            if (countAboveFloor (readMeterHistory (fresh).input) != processed / row.windowSamples)
                ++mismatches; });

        EXPECT_EQ (mismatches, 0);
        EXPECT_EQ (countAboveFloor (readMeterHistory (fresh).input), 3);
    }
}

TEST_F (GloamspireProcessorAudioTest, MeterHistoryReadsOldestFirstAcrossTheRingsWrap)
{
    silenceTheRoom (processor);
    processor.prepareToPlay (48000.0, 512);

    // 130 windows, each at its own steady level: the ring keeps windows 30 to 129.
    constexpr int numWindows = 130;
    const auto levelOfWindow = [] (int window)
    { return 0.001f * (float) (window + 1); };

    auto audio = makeConstant (2, numWindows * 1920, 0.0f);

    for (int window = 0; window < numWindows; ++window)
        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill (audio.getWritePointer (channel, window * 1920), levelOfWindow (window), 1920);

    processInBlocks (processor, audio, 512);

    const auto history = readMeterHistory (processor);

    for (int i = 0; i < GloamspireProcessor::meterHistorySize; ++i)
    {
        const auto level = (double) levelOfWindow (numWindows - GloamspireProcessor::meterHistorySize + i);
        EXPECT_NEAR (history.input[(size_t) i], powerToDb (level * level), 1.0e-4f) << "entry " << i;
        EXPECT_EQ (history.wet[(size_t) i], -120.0f) << "entry " << i;
    }
}

// A new preparation discards the open window only: the rings, their write position and the output
// level carry on, and the next entry covers one whole window of the new preparation.
TEST_F (GloamspireProcessorAudioTest, LevelsRunOnAcrossPrepareToPlay)
{
    silenceTheRoom (processor);
    processor.prepareToPlay (48000.0, 512);

    auto steady = makeConstant (2, 10 * 1920 + 960, 0.5f);
    processInBlocks (processor, steady, 512);

    const auto level = processor.getOutputLevelDb();
    const auto before = readMeterHistory (processor);
    ASSERT_EQ (countAboveFloor (before.input), 10);

    processor.prepareToPlay (96000.0, 256);
    EXPECT_EQ (processor.getOutputLevelDb(), level);
    EXPECT_EQ (readMeterHistory (processor).input, before.input);

    auto quieter = makeConstant (2, 3840, 0.25f);
    processInBlocks (processor, quieter, 256);

    const auto after = readMeterHistory (processor);
    EXPECT_EQ (countAboveFloor (after.input), 11);
    EXPECT_NEAR (after.input.back(), -12.0412f, 1.0e-4f);

    for (int i = 0; i < 99; ++i)
        EXPECT_EQ (after.input[(size_t) i], before.input[(size_t) i + 1]) << "entry " << i;
}
