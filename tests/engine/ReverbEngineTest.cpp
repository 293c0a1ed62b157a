/*
 * Tests ReverbEngine's prepare, reset, setParameters and updateReverbShape by reading and setting
 * its fields directly. Helpers build a prepared engine, check that a network or allpass chain
 * holds only zeros, and fill buffers and running values with seeded noise. Later calls can then be
 * seen to clear or keep that state. Many tests copy the engine before a call, change in the copy
 * only the fields the call should touch, and compare the two with expectSameEngine. A test that
 * passes therefore shows that the call changed nothing else.
 */
#include "engine/ReverbEngine.h"

#include "EngineRender.h"
#include "EngineStateExpectations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace
{
// Returns the engine by value, so tests can keep copies of it as snapshots to compare against
// later.
ReverbEngine preparedEngine (double sampleRate)
{
    ReverbEngine engine;
    engine.prepare (sampleRate);
    return engine;
}

bool allZero (const std::vector<double>& values)
{
    return std::all_of (values.begin(), values.end(), [] (double v)
                        { return v == 0.0; });
}

// A network counts as silent only when every line buffer is zero, every write index is back at 0
// and both filter states are zero. The modulation phase is not checked, so it may keep running.
bool isSilent (const FeedbackDelayNetwork& network)
{
    for (std::size_t k = 0; k < (std::size_t) fdnLineCount; ++k)
        if (! allZero (network.lines[k].buffer) || network.lines[k].writeIndex != 0 || network.lowState[k] != 0.0 || network.highState[k] != 0.0)
            return false;

    return true;
}

// A stage is silent when its index is 0 and its buffer holds only zeros; an empty array passes.
template <std::size_t N>
bool areSilent (const std::array<AllpassStage, N>& stages)
{
    return std::all_of (stages.begin(), stages.end(), [] (const AllpassStage& stage)
                        { return stage.index == 0 && allZero (stage.buffer); });
}

/** Puts sound into every line, allpass, network and filter state, and moves the running values
    (what processing would do), leaving the targets, the talk switch and the scene alone. */
void fillWithSound (ReverbEngine& engine)
{
    // The fixed seed gives the same fill on every run, so a failure can be repeated.
    std::mt19937 generator (11u);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);

    for (std::size_t s = 0; s < (std::size_t) numScenes; ++s)
    {
        // For each scene, 3000 noise samples go through its network and diffuser. This moves their
        // write indexes and filter states away from zero.
        for (int n = 0; n < 3000; ++n)
        {
            double left = 0.0, right = 0.0;
            engine.fdn[s].processSample (noise (generator), left, right);
            engine.diffusers[s].process (noise (generator));
        }
    }

    for (int n = 0; n < 500; ++n)
    {
        for (auto& stage : engine.inputAllpassL)
            stage.process (noise (generator));

        for (auto& stage : engine.inputAllpassR)
            stage.process (noise (generator));
    }

    // The shared lines are filled directly. Their write indexes get the nonzero values 17, 23 and
    // 99, which prepare or reset must bring back.
    for (auto* line : { &engine.preDelayLine, &engine.earlyLine, &engine.echoLineL, &engine.echoLineR })
        for (auto& v : *line)
            v = noise (generator);

    engine.preDelayWriteIndex = 17;
    engine.earlyWriteIndex = 23;
    engine.echoWriteIndex = 99;

    // Each filter state gets a pair of noise values.
    for (auto* state : { &engine.sendHighPassState, &engine.detectorBandPassState, &engine.detectorLowPassState, &engine.deEssEqState, &engine.echoHighPassStateL, &engine.echoLowPassStateL, &engine.echoHighPassStateR, &engine.echoLowPassStateR, &engine.tiltLowStateL, &engine.tiltHighStateL, &engine.tiltLowStateR, &engine.tiltHighStateR })
        *state = { noise (generator), noise (generator) };

    // The smoothed values, talk gain, ducker and de-esser state are set to values no prepare or
    // reset would give. A field that a call leaves alone then shows up in the comparison.
    engine.smoothedSpace = 3.0;
    engine.smoothedSize = 77.0;
    engine.smoothedTone = 12.0;
    engine.smoothedEcho = 91.0;
    engine.smoothedClear = 5.0;
    engine.talkGain = 0.5;
    engine.duckPower = 0.1;
    engine.duckNoiseFloor = 0.01;
    engine.duckHoldCounter = 12;
    engine.duckDb = 3.0;
    engine.sibilancePower = 0.2;
    engine.lowBandPower = 0.3;
    engine.deEssReductionDb = 4.0;
    engine.deEssCounter = 5;
    engine.deEssActive = true;
    engine.deEssRecent = true;
    // This keeps deEssEq in step with the 4 dB reduction set just above.
    engine.updateDeEssFilter (-4.0);
    // These leave the pre-delay and echo fades partway through, so a reset has to stop them.
    engine.preDelaySize = 60.0;
    engine.preDelayFadeFromSize = 60.0;
    engine.preDelayFadeToSize = 70.0;
    engine.preDelayFadeRemaining = 100;
    engine.preDelayFadeLength = 1440;
    engine.echoDelayL = 5;
    engine.echoFadeToL = 6;
    engine.echoFadeRemainingR = 9;
    engine.echoFadeLengthR = 1440;
    engine.appliedSendTone = 1.0;
    engine.appliedTiltTone = 2.0;
    engine.appliedEchoTone = 3.0;
    engine.appliedShapeSize = 4.0;
    engine.appliedShapeTone = 5.0;
}

} // namespace

TEST (ReverbEngineTest, LinesArePowersOfTwoWithHeadroom)
{
    struct Row
    {
        double sampleRate;
        std::size_t preDelayAndEarly;
        std::size_t echo;
    };

    // 44.1 kHz and 48 kHz get the same sizes; 96 kHz doubles both.
    const Row rows[] = { { 44100.0, 16384, 65536 }, { 48000.0, 16384, 65536 }, { 96000.0, 32768, 131072 } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.sampleRate);
        const auto engine = preparedEngine (row.sampleRate);
        EXPECT_EQ (engine.sampleRate, row.sampleRate);
        EXPECT_EQ (engine.preDelayLine.size(), row.preDelayAndEarly);
        // Each mask must be the size minus one, which for a power-of-two size sets every index
        // bit.
        EXPECT_EQ (engine.preDelayMask, (int) row.preDelayAndEarly - 1);
        EXPECT_EQ (engine.earlyLine.size(), row.preDelayAndEarly);
        EXPECT_EQ (engine.earlyMask, (int) row.preDelayAndEarly - 1);
        EXPECT_EQ (engine.echoLineL.size(), row.echo);
        EXPECT_EQ (engine.echoLineR.size(), row.echo);
        EXPECT_EQ (engine.echoMask, (int) row.echo - 1);
    }
}

TEST (ReverbEngineTest, UnbelievableRatesBuildWhat48kHzBuilds)
{
    const auto reference = preparedEngine (48000.0);
    // 3840 samples is 80 ms at 48 kHz. A talkStep of 1/1440 moves the talk gain between 0 and 1 in
    // 1440 samples (30 ms).
    EXPECT_EQ (reference.duckHoldSamples, 3840);
    EXPECT_EQ (reference.talkStep, 1.0 / (48000.0 * 0.03));

    // Zero, too-low, negative, NaN and infinite rates must each build exactly the 48 kHz engine.
    for (double rate : { 0.0, 500.0, 1000.0, -96000.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
    {
        SCOPED_TRACE (rate);
        expectSameEngine (preparedEngine (rate), reference);
    }
}

// The second prepare follows a prepare at another rate and a fill with sound. The third follows
// another fill. Each must give the fresh 48 kHz engine.
TEST (ReverbEngineTest, SecondPrepareAtTheSameRateRebuildsTheSameEngine)
{
    const auto reference = preparedEngine (48000.0);

    ReverbEngine engine;
    engine.prepare (96000.0);
    fillWithSound (engine);
    engine.prepare (48000.0);
    expectSameEngine (engine, reference);

    fillWithSound (engine);
    engine.prepare (48000.0);
    expectSameEngine (engine, reference);
}

TEST (ReverbEngineTest, SceneWetGains)
{
    const auto engine = preparedEngine (48000.0);
    // The tolerance of 5e-7 matches the six decimals given. Scenes 0 and 3 share the same gain.
    const double expected[numScenes] = { 2.951209, 4.216965, 3.589219, 2.951209, 2.317395, 2.018366 };

    for (std::size_t s = 0; s < (std::size_t) numScenes; ++s)
        EXPECT_NEAR (engine.sceneWetGain[s], expected[s], 5e-7) << "scene " << s;
}

TEST (ReverbEngineTest, DiffuserAndInputAllpassLengthsAt48kHz)
{
    const auto engine = preparedEngine (48000.0);

    struct Row
    {
        const char* name;
        const AllpassStage* stages;
        std::vector<std::size_t> lengths;
        std::vector<double> gs;
    };

    // At 48 kHz the HALL diffuser uses g 0.7 for its first four stages and 0.6 for the rest. Each
    // right input stage is longer than the left one at the same position.
    const Row rows[] = {
        { "HALL diffuser", engine.diffusers[3].stages.data(), { 62, 91, 130, 168, 211, 254, 307, 370 }, { 0.7, 0.7, 0.7, 0.7, 0.6, 0.6, 0.6, 0.6 } },
        { "left input allpasses", engine.inputAllpassL.data(), { 82, 139, 206, 293 }, { 0.6, 0.6, 0.6, 0.6 } },
        { "right input allpasses", engine.inputAllpassR.data(), { 91, 149, 226, 322 }, { 0.6, 0.6, 0.6, 0.6 } },
    };

    for (const auto& row : rows)
    {
        for (std::size_t k = 0; k < row.lengths.size(); ++k)
        {
            SCOPED_TRACE (testing::Message() << row.name << " stage " << k);
            EXPECT_EQ (row.stages[k].length, row.lengths[k]);
            EXPECT_EQ (row.stages[k].buffer.size(), row.lengths[k]);
            // Right after prepare every stage starts at index 0.
            EXPECT_EQ (row.stages[k].index, 0u);
            EXPECT_EQ (row.stages[k].g, row.gs[k]);
        }
    }

    // Larger scenes get longer diffusers, by the square root of their delay scale.
    for (std::size_t s = 1; s < (std::size_t) numScenes; ++s)
        EXPECT_GT (engine.diffusers[s].stages[7].length, engine.diffusers[s - 1].stages[7].length);
}

// Scene s is seeded with s + 1. Its rate and phase must match a network prepared alone with that
// seed, so scenes do not share modulation.
TEST (ReverbEngineTest, PrepareSeedsEachSceneNetworkWithItsOwnSeed)
{
    const auto engine = preparedEngine (48000.0);

    for (std::size_t s = 0; s < (std::size_t) numScenes; ++s)
    {
        FeedbackDelayNetwork network;
        network.prepare (48000.0, (int) s + 1);
        EXPECT_EQ (engine.fdn[s].rateHz, network.rateHz) << "scene " << s;
        EXPECT_EQ (engine.fdn[s].phase, network.phase) << "scene " << s;
        EXPECT_EQ (engine.fdn[s].modDepthMs, sceneProfiles[s].modDepthMs);
        EXPECT_EQ (engine.fdn[s].delayScale, sceneProfiles[s].fdnDelayScale);
    }
}

TEST (ReverbEngineTest, UpdateReverbShapeSetsTheActiveScenesBandTimes)
{
    struct Row
    {
        int scene;
        double size, tone;
        double rtLow, rtMid, rtHigh;
    };

    // For HALL at size 50 and tone 50, rtMid is 2.55: the HALL rows at sizes 0 and 100 give 1.6
    // and 3.5, and 1.6 + 0.5 × 1.9 = 2.55. rtLow is 1.2 × 2.55 = 3.06 and rtHigh is 0.55 × 2.55 =
    // 1.4025.
    const Row rows[] = {
        { 3, 50.0, 50.0, 3.06, 2.55, 1.4025 },
        { 3, 150.0, 50.0, 4.2, 3.5, 1.925 }, // size above 100 acts as 100
        { 3, -5.0, 50.0, 1.92, 1.6, 0.88 }, // size below 0 acts as 0
        { 0, 0.0, 100.0, 0.96, 0.8, 0.6 }, // ratio 0.875 limited to 0.75
        { 0, 0.0, 130.0, 0.96, 0.8, 0.6 },
        { 4, 0.0, 0.0, 5.2, 4.0, 1.35 }, // ratio 0.3375; CATHEDRAL's low band is 1.3 times longer
        { 5, 100.0, 50.0, 19.5, 15.0, 7.5 },
        { 1, 50.0, -20.0, 0.78, 0.65, 0.234 },
    };

    // All rows share one engine, and only activeScene changes between them.
    auto engine = preparedEngine (48000.0);

    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << "scene " << row.scene << " size " << row.size << " tone " << row.tone);
        engine.activeScene = row.scene;
        const auto delaysBefore = engine.fdn[(std::size_t) row.scene].delaySamples;
        engine.updateReverbShape (row.size, row.tone);

        const FeedbackDelayNetwork& network = engine.fdn[(std::size_t) row.scene];
        EXPECT_NEAR (network.rtLow, row.rtLow, 1e-12);
        EXPECT_NEAR (network.rtMid, row.rtMid, 1e-12);
        EXPECT_NEAR (network.rtHigh, row.rtHigh, 1e-12);
        EXPECT_EQ (network.crossoverLowHz, 250.0);
        EXPECT_EQ (network.crossoverHighHz, 4000.0);
        // updateReverbShape changes only the band times and crossovers, never the delay lengths.
        EXPECT_EQ (network.delaySamples, delaysBefore);
    }
}

// A call that keeps the active scene takes only the five targets and talkOn. It does not touch
// smoothed values, buffers or filter states.
TEST (ReverbEngineTest, SetParametersOnTheActiveSceneOnlyTakesTargetsAndTalk)
{
    auto engine = preparedEngine (48000.0);
    fillWithSound (engine);
    auto expected = engine;

    engine.setParameters (makeSettings (3, 12.0, 34.0, 56.0, 78.0, 90.0, true));

    expected.targetSpace = 12.0;
    expected.targetSize = 34.0;
    expected.targetTone = 56.0;
    expected.targetEcho = 78.0;
    expected.targetClear = 90.0;
    expected.talkOn = true;
    expectSameEngine (engine, expected);
}

TEST (ReverbEngineTest, SetParametersClampsTheTargets)
{
    struct Row
    {
        double given;
        double target;
    };

    // Rows run in order on one engine: a value that is not a number keeps the previous target.
    const Row rows[] = { { 150.0, 100.0 }, { -5.0, 0.0 }, { 100.0, 100.0 }, { 37.5, 37.5 }, { std::numeric_limits<double>::quiet_NaN(), 37.5 } };
    auto engine = preparedEngine (48000.0);

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.given);
        engine.setParameters (makeSettings (3, row.given, row.given, row.given, row.given, row.given, false));

        // All five targets are clamped to 0..100 in the same way.
        for (double target : { engine.targetSpace, engine.targetSize, engine.targetTone, engine.targetEcho, engine.targetClear })
            EXPECT_EQ (target, row.target);
    }
}

TEST (ReverbEngineTest, SceneChangeStartsTheNewSceneFromSilence)
{
    auto engine = preparedEngine (48000.0);
    engine.setParameters (makeSettings (3, 40.0, 50.0, 50.0, 30.0, 0.0, false));
    // The reset clears the sound that prepare might have left before fillWithSound refills it, so
    // `before` holds only the filled state.
    engine.reset();
    fillWithSound (engine);
    const auto before = engine;

    // HALL to STUDIO: STUDIO's network and diffuser and both input chains are cleared; HALL's
    // tail and the shared lines are left as they were.
    engine.setParameters (makeSettings (0, 40.0, 50.0, 50.0, 30.0, 0.0, false));
    EXPECT_EQ (engine.activeScene, 0);
    EXPECT_TRUE (isSilent (engine.fdn[0]));
    EXPECT_TRUE (areSilent (engine.diffusers[0].stages));
    EXPECT_TRUE (areSilent (engine.inputAllpassL));
    EXPECT_TRUE (areSilent (engine.inputAllpassR));
    // Clearing the network leaves its modulation phase where it was.
    EXPECT_EQ (engine.fdn[0].phase, before.fdn[0].phase);
    expectSameNetwork (engine.fdn[3], before.fdn[3], "HALL network");
    expectSameStages (engine.diffusers[3].stages, before.diffusers[3].stages, "HALL diffuser");
    EXPECT_TRUE (sameValues (engine.preDelayLine, before.preDelayLine));
    EXPECT_TRUE (sameValues (engine.earlyLine, before.earlyLine));
    EXPECT_TRUE (sameValues (engine.echoLineL, before.echoLineL));

    // STUDIO now has its own shape for the smoothed size 77 and tone 12.
    EXPECT_NEAR (engine.fdn[0].rtMid, 0.8 + 0.77 * 1.4, 1e-12);
    // The new scene's shape is built from the smoothed size and tone (77 and 12, set by
    // fillWithSound), not from the targets of 50.
    EXPECT_EQ (engine.appliedShapeSize, 77.0);
    EXPECT_EQ (engine.appliedShapeTone, 12.0);

    // Back to HALL: its network is cleared now.
    engine.setParameters (makeSettings (3, 40.0, 50.0, 50.0, 30.0, 0.0, false));
    EXPECT_EQ (engine.activeScene, 3);
    EXPECT_TRUE (isSilent (engine.fdn[3]));
    EXPECT_TRUE (areSilent (engine.diffusers[3].stages));
}

// -1 lies below the scene table and 6 is numScenes, one past it. The only change expected in the
// snapshot is targetSpace 20. So the call switches no scene and clears nothing, and the other
// given values already equal the engine's targets.
TEST (ReverbEngineTest, SceneOutsideTheTableIsIgnored)
{
    auto engine = preparedEngine (48000.0);
    fillWithSound (engine);
    auto expected = engine;

    for (int scene : { -1, 6, 1000 })
    {
        engine.setParameters (makeSettings (scene, 20.0, 50.0, 50.0, 30.0, 0.0, false));
        expected.targetSpace = 20.0;
        expectSameEngine (engine, expected);
    }
}

// Here setParameters runs before prepare, so the fresh engine's prepare itself starts from the
// snapshot's targets. A reset after a fill must give the same engine, apart from phase.
TEST (ReverbEngineTest, ResetSilencesEverythingAndSnapsToTheTargets)
{
    const ReverbSettings snapshot = makeSettings (3, 70.0, 50.0, 80.0, 30.0, 10.0, false);

    ReverbEngine fresh;
    fresh.setParameters (snapshot);
    fresh.prepare (48000.0);

    auto engine = preparedEngine (48000.0);
    engine.setParameters (snapshot);
    fillWithSound (engine);
    engine.reset();

    // Only the modulation runs on across a reset.
    for (std::size_t s = 0; s < (std::size_t) numScenes; ++s)
        engine.fdn[s].phase = fresh.fdn[s].phase;

    expectSameEngine (engine, fresh);
    // After reset each smoothed and applied value equals its target: tone 80, size 50. The
    // pre-delay size takes the size target too.
    EXPECT_EQ (engine.smoothedTone, 80.0);
    EXPECT_EQ (engine.appliedSendTone, 80.0);
    EXPECT_EQ (engine.appliedShapeSize, 50.0);
    EXPECT_EQ (engine.preDelaySize, 50.0);
    EXPECT_EQ (engine.talkGain, 1.0);
    EXPECT_EQ (engine.duckNoiseFloor, 1e-12);
    EXPECT_FALSE (engine.deEssActive);

    // With talk on, reset sets the talk gain to 0 rather than 1.
    engine.setParameters (makeSettings (3, 70.0, 50.0, 80.0, 30.0, 10.0, true));
    engine.reset();
    EXPECT_EQ (engine.talkGain, 0.0);
}

TEST (ReverbEngineTest, ResetPutsTheEchoTapsAtTheCurrentSizeAndScene)
{
    struct Row
    {
        int scene;
        double size;
        int left, right;
    };

    // At 48 kHz, 300 ms is 14400 samples, and the right tap is 1.075 times the left: 15480. For
    // STUDIO at size 0, 128 ms gives 6144 samples, and 6144 × 1.075 = 6604.8 rounds to 6605.
    const Row rows[] = {
        { 3, 50.0, 14400, 15480 }, // 300 ms and 322.5 ms
        { 3, 100.0, 18000, 19350 },
        { 0, 0.0, 6144, 6605 }, // 128 ms and 137.6 ms
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << "scene " << row.scene << " size " << row.size);
        auto engine = preparedEngine (48000.0);
        engine.setParameters (makeSettings (row.scene, 40.0, row.size, 50.0, 30.0, 0.0, false));
        engine.reset();

        // The delay and both fade ends sit on the same tap, and no fade is left running.
        EXPECT_EQ (engine.echoDelayL, row.left);
        EXPECT_EQ (engine.echoFadeFromL, row.left);
        EXPECT_EQ (engine.echoFadeToL, row.left);
        EXPECT_EQ (engine.echoDelayR, row.right);
        EXPECT_EQ (engine.echoFadeFromR, row.right);
        EXPECT_EQ (engine.echoFadeToR, row.right);
        EXPECT_EQ (engine.echoFadeRemainingL, 0);
        EXPECT_EQ (engine.echoFadeRemainingR, 0);
        EXPECT_EQ (engine.echoTimeSize01, -1.0);
    }
}
