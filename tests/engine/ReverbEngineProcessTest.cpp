#include "engine/ReverbEngine.h"

#include "EngineRender.h"
#include "EngineStateExpectations.h"
#include "VectorVersions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace
{
constexpr std::size_t fadeSamplesAt48k = 1440; // 30 ms

/** One sample of a stereo voice through the engine, for tests that watch the state sample by
    sample. */
void step (ReverbEngine& engine, float left, float right, bool stereoOut = true)
{
    float outL = 0.0f, outR = 0.0f;
    engine.process (&left, &right, &outL, stereoOut ? &outR : nullptr, 1);
}

/** Counts how often each applied-value cache changes while the engine runs, i.e. how often each
    recompute rule fires, and the sample of the last change. */
struct RecomputeCount
{
    int sendHighPass = 0, tilt = 0, echoLowPass = 0, shape = 0;
    long lastShapeSample = -1;
};
} // namespace

TEST (ReverbEngineProcessTest, ChunkedProcessingIsBitIdenticalToOneCall)
{
    // Settings that differ from the reset ones keep every glide, recompute, de-esser decision and
    // both kinds of crossfade busy during the render.
    const auto voice = voiceLikeBurst (9000, 100);
    const auto other = voiceLikeBurst (9000, 700, 99u);

    for (int scene = 0; scene < numScenes; ++scene)
    {
        for (bool stereo : { true, false })
        {
            auto reference = engineWith (makeSettings (scene, 60.0, 20.0, 30.0, 70.0, 100.0));
            reference.setParameters (makeSettings (scene, 90.0, 80.0, 70.0, 40.0, 30.0));
            auto chunked = reference;

            const auto expected = render (reference, voice, stereo ? other : std::vector<float> {}, stereo);

            for (int block : { 1, 37, 512 })
            {
                SCOPED_TRACE (testing::Message() << "scene " << scene << (stereo ? " stereo" : " mono") << " block " << block);
                auto engine = chunked;
                const auto got = render (engine, voice, stereo ? other : std::vector<float> {}, stereo, block);
                EXPECT_TRUE (sameFloats (got.left, expected.left));
                EXPECT_TRUE (sameFloats (got.right, expected.right));
                expectSameEngine (engine, reference);
            }
        }
    }
}

TEST (ReverbEngineProcessTest, EveryVectorVersionRendersTheSameOutput)
{
    // Every scene, stereo and mono, with a change of size and tone half way, so the pre-delay and
    // reflection crossfades, the input diffusers and the delay network all run: each version of
    // the vector code this processor has against the baseline, to the bit.
    const auto voiceL = voiceLikeBurst (9000, 100);
    const auto voiceR = voiceLikeBurst (9000, 150, 99u);

    for (int scene = 0; scene < numScenes; ++scene)
    {
        for (bool stereo : { true, false })
        {
            StereoRender baseline;

            for (VectorInstructions version : vectorVersionsHere())
            {
                SCOPED_TRACE (testing::Message() << "scene " << scene << (stereo ? " stereo " : " mono ") << vectorVersionName (version));
                ReverbEngine engine;
                engine.vectorInstructions = version;
                engine.prepare (48000.0);
                engine.setParameters (makeSettings (scene, 80.0, 30.0, 40.0, 50.0, 30.0));
                engine.reset();

                const std::vector<float> headL (voiceL.begin(), voiceL.begin() + 4500), tailL (voiceL.begin() + 4500, voiceL.end());
                const std::vector<float> headR (voiceR.begin(), voiceR.begin() + 4500), tailR (voiceR.begin() + 4500, voiceR.end());
                auto out = render (engine, headL, stereo ? headR : std::vector<float> {}, stereo, 100);
                engine.setParameters (makeSettings (scene, 80.0, 70.0, 65.0, 50.0, 30.0));
                const auto tail = render (engine, tailL, stereo ? tailR : std::vector<float> {}, stereo, 100);
                out.left.insert (out.left.end(), tail.left.begin(), tail.left.end());
                out.right.insert (out.right.end(), tail.right.begin(), tail.right.end());

                if (version == VectorInstructions::baseline)
                {
                    ASSERT_FALSE (allZero (out.left));
                    baseline = out;
                    continue;
                }

                EXPECT_TRUE (sameFloats (out.left, baseline.left));
                EXPECT_TRUE (sameFloats (out.right, baseline.right));
            }
        }
    }
}

TEST (ReverbEngineProcessTest, EmptyCallsChangeNothingAndTheNextCallContinuesExactly)
{
    const auto voice = voiceLikeBurst (4000, 10);
    auto reference = engineWith (makeSettings (3, 80.0, 50.0, 50.0, 60.0, 50.0));
    auto engine = reference;

    const auto expected = render (reference, voice, voice, true);

    std::vector<float> outL (voice.size(), 7.0f), outR (voice.size(), 7.0f);
    engine.process (voice.data(), voice.data(), outL.data(), outR.data(), 1000);
    const auto afterFirst = engine;

    struct Row
    {
        const char* name;
        bool nullInL, nullOutL;
        int count;
    };

    const Row rows[] = { { "zero samples", false, false, 0 }, { "negative count", false, false, -5 }, { "null inL", true, false, 64 }, { "null outL", false, true, 64 } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        engine.process (row.nullInL ? nullptr : voice.data() + 1000, voice.data() + 1000, row.nullOutL ? nullptr : outL.data() + 1000, outR.data() + 1000, row.count);
        expectSameEngine (engine, afterFirst);
        EXPECT_EQ (outL[1000], 7.0f);
        EXPECT_EQ (outR[1000], 7.0f);
    }

    engine.process (voice.data() + 1000, voice.data() + 1000, outL.data() + 1000, outR.data() + 1000, (int) voice.size() - 1000);
    EXPECT_TRUE (sameFloats (outL, expected.left));
    EXPECT_TRUE (sameFloats (outR, expected.right));
}

TEST (ReverbEngineProcessTest, SpaceZeroSendsNothingAndTheEchoStillSounds)
{
    // HALL at size 50 with ECHO up: the first repeat arrives after 300 ms (14400 samples).
    auto engine = engineWith (makeSettings (3, 0.0, 50.0, 50.0, 80.0, 0.0));
    auto voice = voiceLikeBurst (20000, 0);
    voice[0] = 0.5f;
    const auto out = render (engine, voice, voice, true);

    EXPECT_TRUE (std::all_of (engine.preDelayLine.begin(), engine.preDelayLine.end(), [] (double v)
                              { return v == 0.0; }));
    EXPECT_TRUE (std::all_of (engine.earlyLine.begin(), engine.earlyLine.end(), [] (double v)
                              { return v == 0.0; }));

    // Nothing but the echo reaches the output: silence until the first repeat, then the repeat.
    EXPECT_EQ (firstNonZero (out.left), 14400);
    EXPECT_EQ (firstNonZero (out.right), 15480);
}

TEST (ReverbEngineProcessTest, TalkRampTakesTheVoiceOutOfEchoAndSendAndBringsItBack)
{
    // The ramp steps by 1/(0.03 * 48000) per sample. Summed in double it has not quite reached 0
    // (or 1) after 1440 steps, so it lands exactly on the 1441st sample.
    auto engine = engineWith (makeSettings (3, 100.0, 50.0, 50.0, 100.0, 0.0));
    engine.setParameters (makeSettings (3, 100.0, 50.0, 50.0, 100.0, 0.0, true));

    for (std::size_t i = 0; i < fadeSamplesAt48k; ++i)
    {
        step (engine, 0.0f, 0.0f);
        ASSERT_GT (engine.talkGain, 0.0) << "sample " << i;
        ASSERT_LT (engine.talkGain, 1.0) << "sample " << i;
    }

    step (engine, 0.0f, 0.0f);
    EXPECT_EQ (engine.talkGain, 0.0);

    engine.setParameters (makeSettings (3, 100.0, 50.0, 50.0, 100.0, 0.0, false));

    for (std::size_t i = 0; i < fadeSamplesAt48k; ++i)
    {
        step (engine, 0.0f, 0.0f);
        ASSERT_LT (engine.talkGain, 1.0) << "sample " << i;
    }

    step (engine, 0.0f, 0.0f);
    EXPECT_EQ (engine.talkGain, 1.0);
}

TEST (ReverbEngineProcessTest, WithTalkOnTheVoiceNoLongerReachesTheWetSignal)
{
    // A voice that starts ringing the echo and the reverb, then talk switches on. Once the ramp
    // is down, the rest of the voice changes nothing: the output equals a run that is silent from
    // there on, and the tails ring on. A low vowel keeps the de-esser, which still listens, idle.
    const std::size_t rampDone = 4800 + fadeSamplesAt48k + 1;
    const auto voice = sine (30000, 220.0, 0.5);
    auto silentAfterRamp = voice;
    std::fill (silentAfterRamp.begin() + (long) rampDone, silentAfterRamp.end(), 0.0f);

    std::vector<float> outputs[2];
    const std::vector<float>* inputs[2] = { &voice, &silentAfterRamp };

    for (int run = 0; run < 2; ++run)
    {
        auto engine = engineWith (makeSettings (2, 80.0, 50.0, 50.0, 70.0, 0.0));
        const std::vector<float>& input = *inputs[run];
        std::vector<float> head (input.begin(), input.begin() + 4800), tail (input.begin() + 4800, input.end());
        auto first = render (engine, head, head, true);
        engine.setParameters (makeSettings (2, 80.0, 50.0, 50.0, 70.0, 0.0, true));
        auto second = render (engine, tail, tail, true);
        first.left.insert (first.left.end(), second.left.begin(), second.left.end());
        outputs[run] = first.left;
        EXPECT_FALSE (engine.deEssActive);
    }

    EXPECT_TRUE (sameFloats (outputs[0], outputs[1]));
    EXPECT_NE (outputs[0].back(), 0.0f);
}

TEST (ReverbEngineProcessTest, SizeChangeStartsOnePreDelayCrossfadeAndTheShapeFollowsTheGlide)
{
    auto engine = engineWith (makeSettings (3, 40.0, 50.0, 50.0, 30.0, 0.0));
    engine.setParameters (makeSettings (3, 40.0, 70.0, 50.0, 30.0, 0.0));

    int crossfades = 0;
    double previousApplied = engine.appliedShapeSize;
    int shapeRecomputes = 0;

    for (int i = 0; i < 48000; ++i)
    {
        const int remainingBefore = engine.preDelayFadeRemaining;
        step (engine, 0.0f, 0.0f);

        if (remainingBefore == 0 && engine.preDelayFadeRemaining > 0)
        {
            ++crossfades;
            EXPECT_EQ (i, 0);
            EXPECT_EQ (engine.preDelayFadeFromSize, 50.0);
            EXPECT_EQ (engine.preDelayFadeToSize, 70.0);
            EXPECT_EQ (engine.preDelayFadeLength, 1440);
        }

        if (i == 1438)
            EXPECT_EQ (engine.preDelaySize, 50.0);

        if (i == 1439)
            EXPECT_EQ (engine.preDelaySize, 70.0);

        // The shape follows the smoothed size in steps of more than 0.5, and lands on 70 exactly.
        if (engine.appliedShapeSize != previousApplied)
        {
            ++shapeRecomputes;
            const bool landing = engine.appliedShapeSize == 70.0 && engine.smoothedSize == 70.0;
            EXPECT_TRUE (landing || std::abs (engine.appliedShapeSize - previousApplied) > 0.5) << "sample " << i;
            EXPECT_EQ (engine.appliedShapeSize, engine.smoothedSize);
            previousApplied = engine.appliedShapeSize;
        }
    }

    EXPECT_EQ (crossfades, 1);
    EXPECT_EQ (engine.appliedShapeSize, 70.0);
    EXPECT_NEAR (engine.fdn[3].rtMid, 1.6 + 0.7 * 1.9, 1e-12);
    // A glide of 20 in steps of just over 0.5, then the landing.
    EXPECT_GE (shapeRecomputes, 38);
    EXPECT_LE (shapeRecomputes, 41);
}

TEST (ReverbEngineProcessTest, ToneChangeRecomputesEachToneFilterTwentyTimes)
{
    // TONE 50 to 60 at 48 kHz: 19 recomputes while the tone glides (each once it has moved more
    // than 0.5), one with exactly 60 when it lands, about 0.55 s after the change.
    auto engine = engineWith (makeSettings (3, 40.0, 50.0, 50.0, 30.0, 0.0));
    engine.setParameters (makeSettings (3, 40.0, 50.0, 60.0, 30.0, 0.0));

    RecomputeCount count;
    double send = engine.appliedSendTone, tilt = engine.appliedTiltTone, echo = engine.appliedEchoTone, shape = engine.appliedShapeTone;

    for (long i = 0; i < 48000; ++i)
    {
        step (engine, 0.0f, 0.0f);
        count.sendHighPass += engine.appliedSendTone != send;
        count.tilt += engine.appliedTiltTone != tilt;
        count.echoLowPass += engine.appliedEchoTone != echo;

        if (engine.appliedShapeTone != shape)
        {
            ++count.shape;
            count.lastShapeSample = i;
        }

        send = engine.appliedSendTone;
        tilt = engine.appliedTiltTone;
        echo = engine.appliedEchoTone;
        shape = engine.appliedShapeTone;
    }

    EXPECT_EQ (count.sendHighPass, 20);
    EXPECT_EQ (count.tilt, 20);
    EXPECT_EQ (count.echoLowPass, 20);
    EXPECT_EQ (count.shape, 20);
    EXPECT_EQ (engine.appliedSendTone, 60.0);
    EXPECT_EQ (engine.appliedShapeTone, 60.0);
    EXPECT_NEAR ((double) count.lastShapeSample / 48000.0, 0.55, 0.01);

    ReverbEngine designed;
    designed.sampleRate = 48000.0;
    designed.updateToneTilt (60.0);
    expectSameCoeffs (engine.tiltHighShelf, designed.tiltHighShelf, "tilt at tone 60");
}

TEST (ReverbEngineProcessTest, MonoWritesOnlyTheLeftOutputAndLine)
{
    auto voice = voiceLikeBurst (20000, 0);
    voice[0] = 0.5f;

    auto stereoEngine = engineWith (makeSettings (3, 60.0, 50.0, 50.0, 80.0, 0.0));
    auto monoEngine = stereoEngine;
    const auto stereo = render (stereoEngine, voice, voice, true);

    std::vector<float> monoOut (voice.size(), 0.0f);
    monoEngine.process (voice.data(), nullptr, monoOut.data(), nullptr, (int) voice.size());

    EXPECT_TRUE (std::all_of (monoEngine.echoLineR.begin(), monoEngine.echoLineR.end(), [] (double v)
                              { return v == 0.0; }));
    EXPECT_TRUE (std::any_of (monoEngine.echoLineL.begin(), monoEngine.echoLineL.end(), [] (double v)
                              { return v != 0.0; }));

    // Same voice, so identical until the first left repeat; then the echo mid differs (the left
    // echo alone in mono, the mean of both in stereo).
    const long firstRepeat = 14400;
    EXPECT_TRUE (std::equal (monoOut.begin(), monoOut.begin() + firstRepeat, stereo.left.begin()));
    EXPECT_FALSE (std::equal (monoOut.begin() + firstRepeat, monoOut.end(), stereo.left.begin() + firstRepeat));

    // A stereo input to a mono output runs the mean of the two channels.
    auto quiet = voice;

    for (auto& v : quiet)
        v *= 0.5f;

    auto meanEngine = engineWith (makeSettings (3, 60.0, 50.0, 50.0, 80.0, 0.0));
    auto soloEngine = meanEngine;
    const auto mean = render (meanEngine, voice, std::vector<float> (voice.size(), 0.0f), false);
    const auto solo = render (soloEngine, quiet, {}, false);
    EXPECT_TRUE (sameFloats (mean.left, solo.left));
    EXPECT_TRUE (mean.right.empty());
}

TEST (ReverbEngineProcessTest, MonoLeavesTheRightOutputAlone)
{
    auto engine = engineWith (makeSettings (4, 60.0, 50.0, 50.0, 80.0, 0.0));
    const auto voice = voiceLikeBurst (8000, 0);
    std::vector<float> outL (voice.size(), 0.0f), outR (voice.size(), 5.0f);

    engine.process (voice.data(), nullptr, outL.data(), nullptr, (int) voice.size());

    EXPECT_TRUE (std::all_of (outR.begin(), outR.end(), [] (float v)
                              { return v == 5.0f; }));
    EXPECT_FALSE (allZero (outL));
}

TEST (ReverbEngineProcessTest, ScenesWithoutTapsLeaveTheEarlyLineAlone)
{
    for (int scene : { 0, 5 })
    {
        SCOPED_TRACE (scene);
        auto engine = engineWith (makeSettings (scene, 80.0, 50.0, 50.0, 50.0, 0.0));
        std::mt19937 generator (3u);

        for (auto& v : engine.earlyLine)
            v = uniformNoise (generator);

        engine.earlyWriteIndex = 123;
        const auto before = engine.earlyLine;

        // A size change too, so the pre-delay crossfade runs.
        engine.setParameters (makeSettings (scene, 80.0, 90.0, 50.0, 50.0, 0.0));
        const auto voice = voiceLikeBurst (6000, 0);
        const auto out = render (engine, voice, voice, true);

        EXPECT_TRUE (sameValues (engine.earlyLine, before));
        EXPECT_EQ (engine.earlyWriteIndex, 123);
        EXPECT_FALSE (allZero (out.left));
    }
}

TEST (ReverbEngineProcessTest, NonFiniteInputCountsAsSilence)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float huge = std::numeric_limits<float>::max();

    struct Row
    {
        const char* name;
        float left, right;
        bool stereoIn;
    };

    // The overflowing row has two finite channels whose single-precision sum is infinite.
    const Row rows[] = {
        { "NaN", nan, nan, true },
        { "+inf", inf, inf, true },
        { "-inf", -inf, -inf, true },
        { "NaN on the left only", nan, 0.25f, true },
        { "+inf and -inf", inf, -inf, true },
        { "overflowing sum", huge, huge, true },
        { "mono NaN", nan, 0.0f, false },
        { "mono +inf", inf, 0.0f, false },
        { "mono -inf", -inf, 0.0f, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto left = voiceLikeBurst (24000, 0);
        auto right = voiceLikeBurst (24000, 300, 5u);
        auto cleanLeft = left, cleanRight = right;

        // Bursts in the vowel, in the sibilant and in the silence after the voice.
        for (std::size_t burst : { 500u, 3500u, 9000u })
        {
            for (std::size_t i = burst; i < burst + 40; ++i)
            {
                left[i] = row.left;
                right[i] = row.right;
                cleanLeft[i] = 0.0f;
                cleanRight[i] = 0.0f;
            }
        }

        if (! row.stereoIn)
        {
            right.clear();
            cleanRight.clear();
        }

        auto engine = engineWith (makeSettings (3, 90.0, 50.0, 50.0, 90.0, 100.0));
        auto cleanEngine = engine;
        const auto out = render (engine, left, right, true, 256);
        const auto expected = render (cleanEngine, cleanLeft, cleanRight, true, 256);

        EXPECT_TRUE (sameFloats (out.left, expected.left));
        EXPECT_TRUE (sameFloats (out.right, expected.right));
        expectSameEngine (engine, cleanEngine);
        EXPECT_TRUE (std::all_of (out.left.begin(), out.left.end(), [] (float v)
                                  { return std::isfinite (v); }));
        EXPECT_NE (out.left.back(), 0.0f);
    }
}
