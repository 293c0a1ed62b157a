/*
 * Checks AllpassStage's output sample by sample against a worked impulse response. The first echo
 * arrives after length samples, and the whole response keeps the impulse's energy and ends in
 * exact zeros without subnormals. clear must silence the stage and keep its length, g and buffer
 * size. processRun must match process bit for bit in every vector version vectorVersionsHere
 * lists. The tests read the public fields buffer, index, length and g directly.
 */
#include "engine/AllpassStage.h"

#include "VectorVersions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

TEST (AllpassStageTest, ImpulseResponseOfAOneSampleStage)
{
    AllpassStage stage;
    stage.prepare (1, 0.7);

    // For length 1 and g 0.7: the output is -g = -0.7 at once, then 1 - g² = 0.51, then each value
    // is 0.7 times the one before: 0.357, 0.2499, and so on.
    const double expected[] = { -0.7, 0.51, 0.357, 0.2499, 0.2499 * 0.7, 0.2499 * 0.49 };

    for (std::size_t n = 0; n < std::size (expected); ++n)
    {
        SCOPED_TRACE (n);
        EXPECT_NEAR (stage.process (n == 0 ? 1.0 : 0.0), expected[n], 1e-15);
        // With length 1 the index wraps back to 0 after every sample.
        EXPECT_EQ (stage.index, 0u);
    }
}

TEST (AllpassStageTest, LongerStagesKeepTheEnergyAndEndInExactZeros)
{
    struct Row
    {
        std::size_t length;
        double g;
    };

    const Row rows[] = { { 3, 0.6 }, { 62, 0.7 }, { 370, 0.6 } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.length);
        AllpassStage stage;
        stage.prepare (row.length, row.g);
        ASSERT_EQ (stage.buffer.size(), row.length);

        // The direct path answers at once with -g, the first echo after exactly length samples.
        double energy = 0.0;
        double y = stage.process (1.0);
        EXPECT_DOUBLE_EQ (y, -row.g);
        energy += y * y;

        // Between the direct answer and the first echo, samples 1 to length - 1 must be exactly
        // zero.
        for (std::size_t n = 1; n < row.length; ++n)
            EXPECT_EQ (stage.process (0.0), 0.0);

        y = stage.process (0.0);
        // For g 0.6 the first echo is 1 - 0.36 = 0.64.
        EXPECT_DOUBLE_EQ (y, 1.0 - row.g * row.g);
        energy += y * y;

        int samples = 0;

        // Runs until both the output and every buffer entry are exactly zero, capped at 2,000,000
        // samples; no value may be subnormal, and the index must stay below length.
        do
        {
            y = stage.process (0.0);
            energy += y * y;
            ASSERT_NE (std::fpclassify (y), FP_SUBNORMAL);
            ASSERT_LT (stage.index, stage.length);
        } while (++samples < 2000000 && (y != 0.0 || std::any_of (stage.buffer.begin(), stage.buffer.end(), [] (double w)
                                                                  { return w != 0.0; })));

        // Unit magnitude at every frequency: the impulse response carries the impulse's energy.
        EXPECT_NEAR (energy, 1.0, 1e-12);

        // After the tail has reached zero, 1000 more samples show that nothing is left in the
        // stage.
        for (int n = 0; n < 1000; ++n)
            EXPECT_EQ (stage.process (0.0), 0.0);
    }
}

TEST (AllpassStageTest, ClearedStageIsSilentAndKeepsItsShape)
{
    AllpassStage stage;
    stage.prepare (5, 0.6);

    // Seven nonzero inputs fill the five-sample buffer, and the index ends away from 0, so clear
    // has something to reset.
    for (int n = 0; n < 7; ++n)
        stage.process (0.25 * n);

    stage.clear();
    EXPECT_EQ (stage.index, 0u);
    EXPECT_EQ (stage.length, 5u);
    EXPECT_EQ (stage.g, 0.6);
    ASSERT_EQ (stage.buffer.size(), 5u);

    for (int n = 0; n < 20; ++n)
        EXPECT_EQ (stage.process (0.0), 0.0);
}

TEST (AllpassStageTest, RunsGiveWhatSampleBySampleGivesInEveryVectorVersion)
{
    // Stages short and long, runs shorter and longer than the stage and crossing its end, in every
    // version of the vector code this processor has.
    for (VectorInstructions version : vectorVersionsHere())
    {
        for (std::size_t length : { 1u, 3u, 62u, 370u })
        {
            for (int run : { 1, 5, 64, 700 })
            {
                SCOPED_TRACE (testing::Message() << vectorVersionName (version) << " length " << length << " run " << run);
                AllpassStage bySample, byRun;
                bySample.prepare (length, 0.7);
                byRun.prepare (length, 0.7);

                // 1500 samples of a sine, then the same sine at 1e-22 of its level, so the quiet
                // tail is compared between the two paths too.
                std::vector<double> input (2000);

                for (std::size_t n = 0; n < input.size(); ++n)
                    input[n] = std::sin (0.37 * (double) n) * (n < 1500 ? 1.0 : 1e-22);

                std::vector<double> expected (input.size()), runs = input;

                for (std::size_t n = 0; n < input.size(); ++n)
                    expected[n] = bySample.process (input[n]);

                // Consecutive runs of run samples, the last one shorter: 2000 samples with run 700
                // give 700, 700 and 600.
                for (std::size_t n = 0; n < runs.size(); n += (std::size_t) run)
                    byRun.processRun (&runs[n], (int) std::min ((std::size_t) run, runs.size() - n), version);

                // Exact equality, not a tolerance, for the output, the buffer and the index alike.
                EXPECT_EQ (runs, expected);
                EXPECT_EQ (byRun.buffer, bySample.buffer);
                EXPECT_EQ (byRun.index, bySample.index);
            }
        }
    }
}
