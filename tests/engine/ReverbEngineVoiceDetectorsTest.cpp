#include "engine/ReverbEngine.h"

#include "EngineRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr double twoPi = 2.0 * 3.141592653589793;

ReverbEngine preparedEngine (double clear = 0.0)
{
    return engineWith (makeSettings (3, 40.0, 50.0, 50.0, 30.0, clear));
}

/** Runs the sibilance detector over a tone for the given number of samples. */
void feedTone (ReverbEngine& engine, double frequencyHz, double amplitude, int samples, long& phase)
{
    for (int i = 0; i < samples; ++i, ++phase)
        engine.detectSibilance (amplitude * std::sin (twoPi * frequencyHz * (double) phase / sampleRate));
}

/** A vowel: harmonics of 200 Hz up to 3 kHz, falling in level, faded in over 20 ms as a sung
    note starts. */
double vowelSample (long i, double amplitude)
{
    double value = 0.0;

    for (int h = 1; h <= 15; ++h)
        value += amplitude / h * std::sin (twoPi * 200.0 * h * (double) i / sampleRate);

    const double fadeIn = std::min ((double) i / 960.0, 1.0);
    return value * fadeIn * fadeIn;
}

bool isFlat (const BiquadCoeffs& c)
{
    return c.b0 == 1.0 && c.b1 == c.a1 && c.b2 == c.a2;
}

/** A square wave of amplitude a has the steady power a^2, with no ripple in the follower. */
double square (long i, double amplitude)
{
    return (i & 1) != 0 ? amplitude : -amplitude;
}

double amplitudeForDb (double powerDb)
{
    return std::sqrt (std::pow (10.0, powerDb / 10.0));
}
} // namespace

TEST (ReverbEngineVoiceDetectorsTest, SibilantToneIsCutByTwelveDecibelsWithTheFastAttack)
{
    // A 7 kHz tone well above -30 dB in the detector band and far above the low band.
    auto engine = preparedEngine();
    long phase = 0;

    // Once the band power is above -30 dB the target is the full 12 dB, and the cut closes the
    // gap with the 0.5 ms attack: 63 % of it in 24 samples.
    int sample = 0;

    while (engine.sibilancePower < deEssPowerFull || engine.lowBandPower * deEssRatioFull > engine.sibilancePower)
    {
        feedTone (engine, 7000.0, 0.5, 1, phase);
        ASSERT_LT (++sample, 4800);
    }

    const double gapBefore = 12.0 - engine.deEssReductionDb;
    feedTone (engine, 7000.0, 0.5, 24, phase);
    EXPECT_NEAR ((12.0 - engine.deEssReductionDb) / gapBefore, std::exp (-1.0), 0.01);

    feedTone (engine, 7000.0, 0.5, 4800, phase);
    EXPECT_NEAR (engine.deEssReductionDb, 12.0, 1e-9);
    EXPECT_TRUE (engine.deEssActive);

    // The EQ cuts the sibilance band by what the detector says.
    ReverbEngine designed;
    designed.sampleRate = sampleRate;
    designed.updateDeEssFilter (-engine.deEssReductionDb);
    EXPECT_NEAR (engine.deEssEq.b0, designed.deEssEq.b0, 1e-6);
}

TEST (ReverbEngineVoiceDetectorsTest, CutReleasesSnapsToZeroAndTheEqLeavesAfterTwoDecisions)
{
    auto engine = preparedEngine();
    long phase = 0;
    feedTone (engine, 7000.0, 0.5, 4800, phase);
    ASSERT_NEAR (engine.deEssReductionDb, 12.0, 1e-6);

    // Silence. Once the sibilance follower has fallen under -36 dB the target is 0 and the cut
    // falls by the 60 ms release: to 1/e of where it was after 2880 samples.
    int silentSamples = 0;
    int releaseStart = -1;
    double releaseFrom = 0.0;
    int firstZeroSample = -1;
    int decisionsSinceZero = 0;

    while (silentSamples < 2 * 48000)
    {
        engine.detectSibilance (0.0);
        ++silentSamples;

        if (releaseStart < 0 && engine.sibilancePower <= deEssPowerFloor)
        {
            releaseStart = silentSamples;
            releaseFrom = engine.deEssReductionDb;
        }

        if (releaseStart >= 0 && silentSamples == releaseStart + 2880)
            EXPECT_NEAR (engine.deEssReductionDb, releaseFrom * std::exp (-1.0), 1e-9);

        if (firstZeroSample < 0 && engine.deEssReductionDb == 0.0)
            firstZeroSample = silentSamples;

        if (firstZeroSample < 0)
            continue;

        EXPECT_EQ (engine.deEssReductionDb, 0.0);

        if (engine.deEssCounter == 0)
        {
            ++decisionsSinceZero;

            // The first decision after the snap keeps the EQ in the send, set flat; from the
            // second one on the send runs without it.
            if (decisionsSinceZero == 1)
            {
                EXPECT_TRUE (engine.deEssActive);
                EXPECT_TRUE (isFlat (engine.deEssEq));
            }
            else
            {
                EXPECT_FALSE (engine.deEssActive) << "decision " << decisionsSinceZero;
            }
        }
        else if (decisionsSinceZero == 0)
        {
            EXPECT_TRUE (engine.deEssActive);
        }
    }

    ASSERT_GT (releaseStart, 0);
    ASSERT_GT (firstZeroSample, releaseStart);
    // Under 1e-6 dB it snaps to 0: ln(from / 1e-6) release times after the start.
    EXPECT_NEAR ((firstZeroSample - releaseStart) / sampleRate, 0.06 * std::log (releaseFrom / 1e-6), 0.001);
    EXPECT_GE (decisionsSinceZero, 2);
}

TEST (ReverbEngineVoiceDetectorsTest, LoudVowelGivesNoCut)
{
    for (double amplitude : { 0.05, 0.3, 1.0 })
    {
        SCOPED_TRACE (amplitude);
        auto engine = preparedEngine();

        for (long i = 0; i < 24000; ++i)
        {
            engine.detectSibilance (vowelSample (i, amplitude));
            ASSERT_EQ (engine.deEssReductionDb, 0.0) << "sample " << i;
        }

        EXPECT_FALSE (engine.deEssActive);
        EXPECT_LT (10.0 * std::log10 (engine.sibilancePower / engine.lowBandPower), -10.0);
    }
}

TEST (ReverbEngineVoiceDetectorsTest, WithoutLowBandTheLevelAloneDecides)
{
    struct Row
    {
        double sibilanceDb;
        double expectedAmount; // of the full 12 dB
    };

    // -33 dB lies half way up the level ramp from -36 dB to -30 dB.
    const Row rows[] = { { -20.0, 1.0 }, { -30.0, 1.0 }, { -33.0, 0.5 }, { -40.0, 0.0 } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.sibilanceDb);
        auto engine = preparedEngine();

        // The follower's power as if a sibilant had just been measured, with nothing below 4 kHz.
        // A silent sample then leaves the low band at exactly 0.
        const double a = 1.0 - engine.deEssFollowerDecay;
        engine.sibilancePower = std::pow (10.0, row.sibilanceDb / 10.0) / (1.0 - a);
        engine.lowBandPower = 0.0;
        engine.detectSibilance (0.0);

        ASSERT_EQ (engine.lowBandPower, 0.0);
        EXPECT_NEAR (engine.sibilancePower, std::pow (10.0, row.sibilanceDb / 10.0), 1e-15);
        EXPECT_NEAR (engine.deEssReductionDb, 12.0 * row.expectedAmount * (1.0 - engine.deEssAttackDecay), 1e-9);
    }
}

TEST (ReverbEngineVoiceDetectorsTest, DuckerWithClearZeroNeverDucks)
{
    auto engine = preparedEngine (0.0);

    for (long i = 0; i < 96000; ++i)
    {
        const double voice = i > 24000 && i < 72000 ? square (i, 0.5) : square (i, 0.001);
        ASSERT_EQ (engine.detectVoiceForDucking (voice), 1.0) << "sample " << i;
    }

    EXPECT_EQ (engine.duckDb, 0.0);
}

TEST (ReverbEngineVoiceDetectorsTest, DuckerFollowsAVoiceOverASteadyFloor)
{
    auto engine = preparedEngine (100.0);
    const int hold = engine.duckHoldSamples;
    ASSERT_EQ (hold, 3840);

    // A steady floor at -40 dB: the estimate climbs to it at 3 dB per second from where reset
    // put it, counting it as voice on the way, and then stays with it.
    const double floorAmplitude = amplitudeForDb (-40.0);
    long i = 0;

    for (; i < 40 * 48000; ++i)
        engine.detectVoiceForDucking (square (i, floorAmplitude));

    ASSERT_EQ (engine.duckDb, 0.0);
    ASSERT_NEAR (10.0 * std::log10 (engine.duckNoiseFloor), -40.0, 0.1);

    // The voice, 20 dB over the floor: full 12 dB duck with the 10 ms attack.
    const double voiceAmplitude = amplitudeForDb (-20.0);
    long lastVoiceSample = -1;
    double gain = 1.0;

    for (long n = 0; n < 5 * 48000; ++n, ++i)
    {
        gain = engine.detectVoiceForDucking (square (i, voiceAmplitude));

        if (engine.duckHoldCounter == hold)
            lastVoiceSample = n;

        if (n == 4800)
        {
            EXPECT_NEAR (engine.duckDb, 12.0, 0.01);
            EXPECT_NEAR (gain, std::pow (10.0, -engine.duckDb / 20.0), 1e-12);
        }

        // Holding: the full duck stays for 80 ms after the voice is no longer told apart.
        if (lastVoiceSample >= 0 && n == lastVoiceSample + hold)
            EXPECT_NEAR (engine.duckDb, 12.0, 1e-6);

        // Then it releases with 83 ms.
        if (lastVoiceSample >= 0 && n == lastVoiceSample + hold + 3984)
            EXPECT_NEAR (engine.duckDb, 12.0 * std::exp (-1.0), 0.01);
    }

    // The floor rises 3 dB per second under the voice, so the 12 dB margin to the voice (20 dB
    // over the floor at the start) is lost after about 8/3 s.
    EXPECT_NEAR (lastVoiceSample / sampleRate, 8.0 / 3.0, 0.05);
    EXPECT_EQ (engine.duckDb, 0.0);
    EXPECT_EQ (gain, 1.0);
}

TEST (ReverbEngineVoiceDetectorsTest, VoiceAtMinusSixtyDecibelsNeverDucks)
{
    // Whatever the floor: right after reset it is far below the voice.
    auto engine = preparedEngine (100.0);

    for (long i = 0; i < 5 * 48000; ++i)
        ASSERT_EQ (engine.detectVoiceForDucking (square (i, amplitudeForDb (-60.0))), 1.0) << "sample " << i;

    EXPECT_EQ (engine.duckDb, 0.0);
}

TEST (ReverbEngineVoiceDetectorsTest, SlowlyRisingNoiseNeverCountsAsVoice)
{
    auto engine = preparedEngine (100.0);

    // Settle on a -60 dB noise (too quiet to be voice), then let it rise by 2 dB per second to
    // -10 dB: the floor rises with it and the noise never stands 12 dB out of it.
    long i = 0;

    for (; i < 40 * 48000; ++i)
        engine.detectVoiceForDucking (square (i, amplitudeForDb (-60.0)));

    for (long n = 0; n < 25 * 48000; ++n, ++i)
    {
        const double levelDb = -60.0 + 2.0 * (double) n / sampleRate;
        ASSERT_EQ (engine.detectVoiceForDucking (square (i, amplitudeForDb (levelDb))), 1.0) << "second " << n / sampleRate;
        ASSERT_EQ (engine.duckHoldCounter, 0);
    }
}
