/*
 * Checks the engine's stereo echo against fixed numbers: each test builds an engine with the
 * shared render helpers, drives it with an impulse, a voice-like burst or direct processEcho
 * calls, then reads the public echo state (delays, write index, lines, crossfade counters). Taps
 * are pinned per scene and size, ECHO's feedback and input gain per value, and size or scene
 * changes must move the taps through one 1440-sample crossfade at a time while keeping the lines.
 */
#include "engine/ReverbEngine.h"

#include "EngineRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
// Exact comparison: a line counts as empty only if every slot is precisely 0.0.
bool allZero (const std::vector<double>& line)
{
    return std::all_of (line.begin(), line.end(), [] (double v)
                        { return v == 0.0; });
}
} // namespace

TEST (ReverbEngineEchoTest, FirstRepeatsArriveAfterTheSceneAndSizeDelays)
{
    struct Row
    {
        int scene;
        double size;
        long left, right;
    };

    // HALL at size 50: 0.8 * 1.25 * 300 ms = 300 ms, the right tap 7.5 % later.
    const Row rows[] = {
        { 3, 50.0, 14400, 15480 },
        { 3, 100.0, 18000, 19350 },
        { 0, 0.0, 6144, 6605 },
        { 5, 50.0, 21600, 23220 },
    };

    // At 48 kHz 14400 samples is 300 ms and 18000 is 375 ms, so size 100 stretches the tap by
    // 1.25; the right tap is the left times 1.075, rounded, e.g. 6144 * 1.075 = 6604.8 gives 6605.
    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << "scene " << row.scene << " size " << row.size);
        // The second setting at 0 sends nothing to the reverb, so the first non-zero output sample
        // is the first repeat of the impulse at sample 0.
        auto engine = engineWith (makeSettings (row.scene, 0.0, row.size, 50.0, 100.0, 0.0));
        const auto voice = impulse (24000, 0, 0.5f);
        const auto out = render (engine, voice, voice, true, 64);

        EXPECT_EQ (firstNonZero (out.left), row.left);
        EXPECT_EQ (firstNonZero (out.right), row.right);
        EXPECT_EQ (engine.echoDelayL, row.left);
        EXPECT_EQ (engine.echoDelayR, row.right);
        EXPECT_EQ (engine.echoFadeRemainingL, 0);
        EXPECT_EQ (engine.echoFadeRemainingR, 0);
    }
}

TEST (ReverbEngineEchoTest, EchoControlSetsInputGainAndFeedback)
{
    struct Row
    {
        double echo;
        double feedback, inputGain;
    };

    // ECHO 0 lets no new voice in and repeats what the lines hold at 0.15; ECHO 100 takes the
    // voice at 0.5 and feeds back 0.6 (about -4.4 dB per repeat before the filters).
    const Row rows[] = { { 0.0, 0.15, 0.0 }, { 50.0, 0.375, 0.125 }, { 100.0, 0.6, 0.5 } };

    // Feedback rises linearly as 0.15 + 0.45 * echo / 100, input gain as 0.5 * (echo / 100)
    // squared: echo 50 gives 0.375 and 0.5 * 0.25 = 0.125.
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.echo);
        auto engine = engineWith (makeSettings (3, 40.0, 50.0, 50.0, row.echo, 0.0));

        // A repeat waiting at the tap of each line.
        const int w0 = engine.echoWriteIndex;
        // A value placed at write index minus delay, wrapped by the mask, is where the tap reads
        // on the next call.
        engine.echoLineL[(std::size_t) ((w0 - engine.echoDelayL) & engine.echoMask)] = 0.8;
        engine.echoLineR[(std::size_t) ((w0 - engine.echoDelayR) & engine.echoMask)] = -0.4;

        const double voice = 0.3;
        double echoL = 0.0, echoR = 0.0;
        engine.processEcho (voice, true, echoL, echoR);

        EXPECT_NE (echoL, 0.0);
        EXPECT_NE (echoR, 0.0);
        // The written value is built from the returned echo, so whatever processEcho outputs is
        // exactly what is fed back into the line.
        EXPECT_DOUBLE_EQ (engine.echoLineL[(std::size_t) w0], row.feedback * echoL + row.inputGain * voice);
        EXPECT_DOUBLE_EQ (engine.echoLineR[(std::size_t) w0], row.feedback * echoR + row.inputGain * voice);
        EXPECT_EQ (engine.echoWriteIndex, (w0 + 1) & engine.echoMask);
    }
}

TEST (ReverbEngineEchoTest, EchoZeroLetsNoVoiceIntoTheLines)
{
    auto engine = engineWith (makeSettings (3, 40.0, 50.0, 50.0, 0.0, 0.0));
    const auto voice = voiceLikeBurst (6000, 0);
    // With input gain 0 and lines that start at zero, the feedback only ever recirculates zeros.
    render (engine, voice, voice, true);

    EXPECT_TRUE (allZero (engine.echoLineL));
    EXPECT_TRUE (allZero (engine.echoLineR));
}

TEST (ReverbEngineEchoTest, SizeGlideMovesTheTapsByOneCrossfadeAtATime)
{
    auto engine = engineWith (makeSettings (3, 40.0, 0.0, 50.0, 60.0, 0.0));
    // From size 0 (240 ms, 11520 samples) to size 100 (375 ms, 18000 samples).
    engine.setParameters (makeSettings (3, 40.0, 100.0, 50.0, 60.0, 0.0));

    int fades = 0;
    int reachedL = engine.echoDelayL;
    float in = 0.1f, outL = 0.0f, outR = 0.0f;

    for (int i = 0; i < 96000; ++i)
    {
        const int remainingBefore = engine.echoFadeRemainingL;
        engine.process (&in, &in, &outL, &outR, 1);

        if (remainingBefore == 0 && engine.echoFadeRemainingL > 0)
        {
            // A new crossfade starts from the delay the previous one reached, never during one.
            ++fades;
            EXPECT_EQ (engine.echoFadeFromL, reachedL) << "sample " << i;
            EXPECT_NE (engine.echoFadeToL, reachedL);
            EXPECT_EQ (engine.echoFadeLengthL, 1440);
            // 1439, not 1440: the sample that starts a crossfade already counts as its first.
            EXPECT_EQ (engine.echoFadeRemainingL, 1439);
        }

        if (remainingBefore == 1)
        {
            EXPECT_EQ (engine.echoFadeRemainingL, 0);
            // On the last crossfade sample the delay takes the target, which the next crossfade
            // must then start from.
            EXPECT_EQ (engine.echoDelayL, engine.echoFadeToL);
            reachedL = engine.echoDelayL;
        }
    }

    // 240 ms to 375 ms in 30 ms steps while the size glides, then resting at the end.
    EXPECT_GT (fades, 3);
    EXPECT_EQ (engine.echoDelayL, 18000);
    EXPECT_EQ (engine.echoDelayR, 19350);
    EXPECT_EQ (engine.echoFadeRemainingL, 0);
    EXPECT_EQ (engine.echoFadeRemainingR, 0);
}

TEST (ReverbEngineEchoTest, SceneChangeCrossfadesTheTapsAndKeepsTheLines)
{
    auto engine = engineWith (makeSettings (3, 40.0, 50.0, 50.0, 60.0, 0.0));
    const auto voice = voiceLikeBurst (4000, 0);
    render (engine, voice, voice, true);
    const auto lineBefore = engine.echoLineL;

    engine.setParameters (makeSettings (0, 40.0, 50.0, 50.0, 60.0, 0.0));
    // The line contents survive the scene change; only the taps move, read here after one
    // processed sample.
    EXPECT_EQ (engine.echoLineL, lineBefore);

    // STUDIO at size 50: 0.8 * 1.25 * 160 ms = 160 ms.
    float in = 0.0f, outL = 0.0f, outR = 0.0f;
    engine.process (&in, &in, &outL, &outR, 1);
    EXPECT_EQ (engine.echoFadeFromL, 14400);
    // 7680 samples is STUDIO's 160 ms at 48 kHz; the right target is 7680 * 1.075 = 8256.
    EXPECT_EQ (engine.echoFadeToL, 7680);
    EXPECT_EQ (engine.echoFadeFromR, 15480);
    EXPECT_EQ (engine.echoFadeToR, 8256);
}
