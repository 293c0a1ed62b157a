/*
 * Runs every scene for a minute after a single impulse and checks that the output and all internal
 * state stay finite and free of subnormals, and that the tail ends in exact zeros.
 * expectSoundState walks the pre-delay, early and echo lines, every scene's delay network and
 * diffuser, the input all-passes, the filter states and the detector and ducking values, so scenes
 * that are not playing are checked too.
 */
#include "engine/ReverbEngine.h"

#include "EngineRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
/** A value that may sit in a line or a state of a silent engine: finite and never subnormal. */
bool isSound (double v)
{
    // Exact zero passes but a subnormal fails: decaying state must reach 0 rather than linger at
    // ever smaller values.
    return std::isfinite (v) && (v == 0.0 || std::fpclassify (v) == FP_NORMAL);
}

void expectAllSound (const std::vector<double>& values, const std::string& name)
{
    for (std::size_t i = 0; i < values.size(); ++i)
        if (! isSound (values[i]))
        {
            ADD_FAILURE() << name << "[" << i << "] = " << values[i];
            // One failure per buffer: the first bad index is reported and the rest skipped.
            return;
        }
}

void expectSoundState (const ReverbEngine& engine)
{
    expectAllSound (engine.preDelayLine, "preDelayLine");
    expectAllSound (engine.earlyLine, "earlyLine");
    expectAllSound (engine.echoLineL, "echoLineL");
    expectAllSound (engine.echoLineR, "echoLineR");

    // All numScenes networks and diffusers, not just the selected scene's.
    for (std::size_t s = 0; s < (std::size_t) numScenes; ++s)
    {
        const auto& network = engine.fdn[s];

        for (std::size_t k = 0; k < (std::size_t) fdnLineCount; ++k)
        {
            expectAllSound (network.lines[k].buffer, "fdn " + std::to_string (s) + " line " + std::to_string (k));
            EXPECT_TRUE (isSound (network.lowState[k]) && isSound (network.highState[k]));
        }

        for (const auto& stage : engine.diffusers[s].stages)
            expectAllSound (stage.buffer, "diffuser " + std::to_string (s));
    }

    for (const auto* chain : { &engine.inputAllpassL, &engine.inputAllpassR })
        for (const auto& stage : *chain)
            expectAllSound (stage.buffer, "input allpass");

    for (const BiquadState* state : { &engine.sendHighPassState, &engine.detectorBandPassState, &engine.detectorLowPassState, &engine.deEssEqState, &engine.echoHighPassStateL, &engine.echoLowPassStateL, &engine.echoHighPassStateR, &engine.echoLowPassStateR, &engine.tiltLowStateL, &engine.tiltHighStateL, &engine.tiltLowStateR, &engine.tiltHighStateR })
        EXPECT_TRUE (isSound (state->z1) && isSound (state->z2));

    for (double v : { engine.sibilancePower, engine.lowBandPower, engine.deEssReductionDb, engine.duckPower, engine.duckNoiseFloor, engine.duckDb })
        EXPECT_TRUE (isSound (v));
}
} // namespace

class ReverbEngineLongRunTest : public testing::TestWithParam<int>
{
};

TEST_P (ReverbEngineLongRunTest, ImpulseThenAMinuteOfSilenceDecaysToExactZeros)
{
    constexpr std::size_t second = 48000;
    constexpr std::size_t minute = 60 * second;
    const int scene = GetParam();

    // Full send and echo, so every line and state carries the impulse.
    auto engine = engineWith (makeSettings (scene, 100.0, 50.0, 50.0, 100.0, 0.0));
    const auto input = impulse (minute, 0, 1.0f);
    // An impulse of 1.0 at sample 0, then 2,880,000 samples of silence rendered in blocks of 512.
    const auto out = render (engine, input, input, true, 512);

    long lastSound = -1;

    for (const auto* channel : { &out.left, &out.right })
    {
        for (std::size_t i = 0; i < channel->size(); ++i)
        {
            const float v = (*channel)[i];
            // Each output sample must be finite and not subnormal; the assertion stops at the
            // first bad one.
            ASSERT_TRUE (std::isfinite (v) && (v == 0.0f || std::fpclassify (v) == FP_NORMAL)) << "sample " << i;

            if (v != 0.0f)
                lastSound = std::max (lastSound, (long) i);
        }
    }

    // The tail has ended in exact zeros well before the minute is over (DREAM, the longest,
    // after about 45 s).
    EXPECT_GT (lastSound, 0);
    // The last non-zero sample must come before 55 s, leaving at least 5 s of exact zeros.
    EXPECT_LT (lastSound, (long) (minute - 5 * second));
    // The state is checked after the full minute, once everything has had time to decay.
    expectSoundState (engine);
}

INSTANTIATE_TEST_SUITE_P (AllScenes, ReverbEngineLongRunTest, testing::Range (0, numScenes));
