/*
 * Checks the delay-line run helpers against a plain per-sample reference. splitDelay must split a
 * delay into its whole and fractional parts. readRun and sumTapsRun must match readOne bit for
 * bit, in every vector version this processor reports, at starts that wrap around the ring.
 */
#include "engine/DelayLineRuns.h"

#include "VectorVersions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
/** The read of one sample as the sample-by-sample path takes it. */
double readOne (const std::vector<double>& line, int mask, int writeIndex, FractionalDelay delay)
{
    // Masking wraps the read position onto the ring. With writeIndex 0, whole 3 and mask 1023, j
    // is -3 & 1023 = 1021, and the second sample is read from 1020.
    const int j = (writeIndex - delay.whole) & mask;
    return (1.0 - delay.fraction) * line[(std::size_t) j] + delay.fraction * line[(std::size_t) ((j - 1) & mask)];
}

std::vector<double> noiseLine (std::size_t length)
{
    std::mt19937 generator (9u);
    std::vector<double> line (length);

    for (auto& v : line)
        v = (double) generator() / 4294967296.0 - 0.5;

    return line;
}
} // namespace

TEST (DelayLineRunsTest, SplitDelayTakesTheWholePartAndTheRest)
{
    const FractionalDelay d = splitDelay (1680.25);
    EXPECT_EQ (d.whole, 1680);
    // 0.25 is exact in binary, so exact equality is a fair check.
    EXPECT_EQ (d.fraction, 0.25);
    EXPECT_EQ (splitDelay (0.0).whole, 0);
}

TEST (DelayLineRunsTest, RunReadsAndTapSumsMatchTheSampleBySampleReadsInEveryVectorVersion)
{
    const int mask = 1023;
    const auto line = noiseLine (1024);
    // The taps cover a zero delay and a whole delay of 1020 that reads next to the far end of the
    // 1024-slot line, with gains of both signs.
    const std::vector<TapRead> taps { { { 3, 0.25 }, 0.5 }, { { 700, 0.9 }, -0.3 }, { { 0, 0.0 }, 0.1 }, { { 1020, 0.5 }, 0.05 } };

    // Starts in the middle of the line and next to both of its ends, runs of every length up to a
    // few passes, in every version of the vector code this processor has.
    for (VectorInstructions version : vectorVersionsHere())
    {
        for (int start : { 500, 0, 1, 1023, 1010 })
        {
            for (int count : { 1, 3, 16, 37, 64, 128 })
            {
                SCOPED_TRACE (testing::Message() << vectorVersionName (version) << " start " << start << " count " << count);
                std::vector<double> reads ((std::size_t) count), sums ((std::size_t) count);
                readRun (line.data(), mask, start, { 700, 0.9 }, reads.data(), count, version);
                sumTapsRun (line.data(), mask, start, taps.data(), (int) taps.size(), sums.data(), count, version);

                for (int n = 0; n < count; ++n)
                {
                    const int writeIndex = (start + n) & mask;
                    // Exact equality: each vector version must reproduce the scalar arithmetic,
                    // not merely come close to it.
                    ASSERT_EQ (reads[(std::size_t) n], readOne (line, mask, writeIndex, { 700, 0.9 })) << n;

                    double sum = 0.0;

                    for (const auto& tap : taps)
                        sum += tap.gain * readOne (line, mask, writeIndex, tap.delay);

                    ASSERT_EQ (sums[(std::size_t) n], sum) << n;
                }
            }
        }
    }
}
