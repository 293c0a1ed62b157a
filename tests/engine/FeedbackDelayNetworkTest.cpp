/*
 * Tests FeedbackDelayNetwork against fixed expectations: power-of-two ring buffers, delays that
 * follow sample rate and delay scale, per-band decay gains, and seeded modulation rates and
 * phases. It also checks repeatable preparation, exact silence after clear, even lines feeding the
 * left output and odd lines the right, tails that reach exact zero, and finite output for extreme
 * shapes. The 16-point Hadamard mix and bit-equal results across vector versions and block sizes
 * are covered too. Networks are built by preparedNetwork with setShape, prepare and clear in that
 * order, then driven per sample through run or in blocks through processBlockWith.
 */
#include "engine/FeedbackDelayNetwork.h"

#include "EngineStateExpectations.h"

#include "engine/SceneProfile.h"

#include "VectorVersions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace
{
// The HALL shape at size 50 and tone 50.
const FdnShape hallShape { 3.06, 2.55, 1.4025, 250.0, 4000.0, 0.2, 1.0 };

// Returned by value, so each test owns its network and can copy it to run variants from one
// identical starting state.
FeedbackDelayNetwork preparedNetwork (double sampleRate, int seed, const FdnShape& shape = hallShape)
{
    FeedbackDelayNetwork network;
    network.setShape (shape);
    network.prepare (sampleRate, seed);
    network.clear();
    return network;
}

struct Output
{
    std::vector<double> left, right;
};

// Feeds the input one sample at a time through processSample and records both outputs, which are
// reset to 0 before each sample.
Output run (FeedbackDelayNetwork& network, const std::vector<double>& input)
{
    Output out;

    for (double x : input)
    {
        double l = 0.0, r = 0.0;
        network.processSample (x, l, r);
        out.left.push_back (l);
        out.right.push_back (r);
    }

    return out;
}

// A unit impulse. length must be at least 1, since element 0 is written.
std::vector<double> impulse (std::size_t length)
{
    std::vector<double> x (length, 0.0);
    x[0] = 1.0;
    return x;
}
} // namespace

TEST (FeedbackDelayNetworkTest, BufferLengthsHoldTwiceTheBaseDelayPlusTheModulation)
{
    struct Row
    {
        double sampleRate;
        std::array<int, fdnLineCount> lengths;
    };

    // Every length is a power of two, so mask = length - 1 wraps indices with a bitwise and. At
    // 44.1 kHz some lines drop to the next smaller buffer.
    const Row rows[] = {
        { 48000.0, { 4096, 4096, 4096, 4096, 8192, 8192, 8192, 8192, 8192, 8192, 8192, 8192, 8192, 16384, 16384, 16384 } },
        { 44100.0, { 4096, 4096, 4096, 4096, 4096, 8192, 8192, 8192, 8192, 8192, 8192, 8192, 8192, 8192, 16384, 16384 } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.sampleRate);
        const auto network = preparedNetwork (row.sampleRate, 4);

        for (std::size_t k = 0; k < (std::size_t) fdnLineCount; ++k)
        {
            SCOPED_TRACE (k);
            EXPECT_EQ (network.lines[k].buffer.size(), (std::size_t) row.lengths[k]);
            EXPECT_EQ (network.lines[k].mask, row.lengths[k] - 1);
            EXPECT_EQ (network.lines[k].writeIndex, 0);
        }
    }
}

TEST (FeedbackDelayNetworkTest, DelaysFollowRateAndScale)
{
    struct Row
    {
        double sampleRate;
        double delayScale;
        std::vector<int> firstDelays;
    };

    // At 96 kHz each delay is exactly twice its 48 kHz value; for example 1399 becomes 2798.
    const Row rows[] = {
        { 48000.0, 1.0, { 1399, 1511, 1637, 1777, 1913, 2081, 2251, 2447, 2647, 2879, 3109, 3373, 3659, 3967, 4297, 4657 } },
        { 48000.0, 0.5, { 700, 756, 819, 889 } }, // 699.5, 755.5 and 818.5 round up
        { 48000.0, 0.05, { 140 } }, // below 0.1 acts as 0.1: round(139.9)
        { 96000.0, 1.0, { 2798, 3022, 3274, 3554, 3826, 4162, 4502, 4894, 5294, 5758, 6218, 6746, 7318, 7934, 8594, 9314 } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << row.sampleRate << " Hz, scale " << row.delayScale);
        FdnShape shape = hallShape;
        shape.delayScale = row.delayScale;
        const auto network = preparedNetwork (row.sampleRate, 4, shape);

        for (std::size_t k = 0; k < row.firstDelays.size(); ++k)
            EXPECT_EQ (network.delaySamples[k], row.firstDelays[k]) << "line " << k;
    }
}

TEST (FeedbackDelayNetworkTest, SetShapeRecomputesDelaysOnlyForANewScale)
{
    auto network = preparedNetwork (48000.0, 4);
    // Junk delays show whether setShape recomputes them: with the scale unchanged they must
    // survive.
    network.delaySamples.fill (1234);

    FdnShape longer = hallShape;
    longer.rtMid = 5.0;
    network.setShape (longer);
    EXPECT_EQ (network.delaySamples[0], 1234);
    EXPECT_EQ (network.rtMid, 5.0);
    // The mid gain is recomputed from the kept delay: 10^(-3 * 1234 / (5 * 48000)) = 10^-0.015425,
    // about 0.965.
    EXPECT_NEAR (network.gainMid[0], std::pow (10.0, -3.0 * 1234 / (5.0 * 48000.0)), 1e-15);

    longer.delayScale = std::numeric_limits<double>::quiet_NaN();
    network.setShape (longer);
    EXPECT_EQ (network.delaySamples[0], 140); // not a number: counted as changed, acts as 0.1

    longer.delayScale = 1.0;
    network.setShape (longer);
    EXPECT_EQ (network.delaySamples[0], 1399);
}

TEST (FeedbackDelayNetworkTest, DecayGains)
{
    FdnShape shape = hallShape;
    shape.delayScale = 0.5;
    shape.rtLow = 0.0;
    shape.rtHigh = 1e12;
    const auto network = preparedNetwork (48000.0, 4, shape);

    ASSERT_EQ (network.delaySamples[0], 700);
    // A reverb time of 0 acts as 1 ms: 10^(-3 * 700 / 48), so the band dies after one pass.
    EXPECT_DOUBLE_EQ (network.gainLow[0], std::pow (10.0, -43.75));
    // The test expects exactly 0.9999 for a reverb time of 1e12 s, not a value nearer 1.
    EXPECT_EQ (network.gainHigh[0], 0.9999);

    // 60 dB of decay per rtMid seconds of travel.
    for (std::size_t k = 0; k < (std::size_t) fdnLineCount; ++k)
    {
        // passes is how many trips round line k fit in rtMid seconds, and gainMid raised to that
        // count must be 0.001, which is -60 dB. For the 700-sample line this is 2.55 * 48000 /
        // 700, about 174.9 passes.
        const double passes = 2.55 * 48000.0 / network.delaySamples[k];
        EXPECT_NEAR (std::pow (network.gainMid[k], passes), 0.001, 1e-12) << "line " << k;
    }
}

TEST (FeedbackDelayNetworkTest, SeededRatesAndPhases)
{
    struct Row
    {
        int seed;
        std::array<int, fdnLineCount> rateIndices;
    };

    // Each row is a permutation of 0 to 15, so the rates take every step of 1/15 Hz from 0.5 Hz to
    // 1.5 Hz exactly once, in an order set by the seed.
    const Row rows[] = {
        { 4, { 10, 12, 6, 3, 0, 1, 4, 8, 5, 14, 9, 11, 2, 7, 13, 15 } },
        { 1, { 2, 9, 4, 5, 15, 11, 7, 13, 8, 3, 1, 0, 12, 10, 14, 6 } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.seed);
        const auto network = preparedNetwork (48000.0, row.seed);

        for (std::size_t k = 0; k < (std::size_t) fdnLineCount; ++k)
        {
            EXPECT_EQ (network.rateHz[k], row.rateIndices[k] / 15.0 + 0.5) << "line " << k;
            EXPECT_GE (network.phase[k], 0.0);
            EXPECT_LT (network.phase[k], 2.0 * 3.141592653589793);
        }
    }

    const auto hall = preparedNetwork (48000.0, 4);
    // Pins the first phase for seed 4, so any change in the seeded draws shows up.
    EXPECT_NEAR (hall.phase[0], 1.589535055, 1e-9);
    EXPECT_EQ (hall.rateHz[15], 1.5);
}

TEST (FeedbackDelayNetworkTest, PrepareRepeatsItselfAndReplacesJunkRates)
{
    const auto reference = preparedNetwork (48000.0, 3);
    // Two separate preparations with the same seed must match bit for bit.
    expectSameNetwork (preparedNetwork (48000.0, 3), reference, "second prepare");

    // A prepare over a used network at another rate gives the same as a fresh one.
    auto reused = preparedNetwork (96000.0, 3);
    run (reused, impulse (100));
    // Preparing again must replace the 96 kHz buffers and discard the state left by the impulse.
    reused.prepare (48000.0, 3);
    reused.clear();
    expectSameNetwork (reused, reference, "reused");

    // Rates of zero, below zero, NaN and infinity must all give the same network as 48 kHz.
    for (double junk : { 0.0, -44100.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
        expectSameNetwork (preparedNetwork (junk, 3), reference, "junk rate");
}

TEST (FeedbackDelayNetworkTest, ClearedNetworkIsExactlySilent)
{
    auto network = preparedNetwork (48000.0, 4);
    run (network, impulse (3000));
    const auto phasesBefore = network.phase;
    network.clear();
    // clear must leave the modulation phases as they were.
    EXPECT_EQ (network.phase, phasesBefore);

    // Long enough to write every slot of the longest buffer.
    const Output out = run (network, std::vector<double> (20000, 0.0));

    for (std::size_t n = 0; n < out.left.size(); ++n)
    {
        ASSERT_EQ (out.left[n], 0.0) << "sample " << n;
        ASSERT_EQ (out.right[n], 0.0) << "sample " << n;
    }

    for (std::size_t k = 0; k < (std::size_t) fdnLineCount; ++k)
    {
        // After a cleared run of zeros each buffer holds only a constant: -1e-25 on even lines and
        // +1e-25 on odd ones. The outputs above must still be exactly 0.
        const double bias = k % 2 == 0 ? -1e-25 : 1e-25;
        const auto& buffer = network.lines[k].buffer;
        EXPECT_TRUE (std::all_of (buffer.begin(), buffer.end(), [bias] (double v)
                                  { return v == bias; }))
            << "line " << k;
        EXPECT_EQ (network.lowState[k], 0.0);
        EXPECT_EQ (network.highState[k], 0.0);
    }
}

TEST (FeedbackDelayNetworkTest, ImpulseReachesLeftThroughEvenAndRightThroughOddLines)
{
    // Every scene's network, with its own seed, delay scale and modulation depth.
    for (int scene = 0; scene < numScenes; ++scene)
    {
        SCOPED_TRACE (testing::Message() << "scene " << scene);
        const SceneProfile& profile = sceneProfiles[(std::size_t) scene];
        FdnShape shape = hallShape;
        shape.modDepthMs = profile.modDepthMs;
        shape.delayScale = profile.fdnDelayScale;
        const auto reference = preparedNetwork (48000.0, scene + 1, shape);

        const double depth = profile.modDepthMs * 0.001 * 48000.0;
        const int shortest = *std::min_element (reference.delaySamples.begin(), reference.delaySamples.end());

        // Before any sound can come round a second time, the outputs hold only the first pass.
        const std::size_t firstPassOnly = (std::size_t) (2 * ((int) std::floor (shortest - depth) - 1));
        const auto x = impulse (firstPassOnly);

        auto full = reference;
        const Output all = run (full, x);

        auto evenOnly = reference;
        auto oddOnly = reference;

        for (std::size_t k = 0; k < (std::size_t) fdnLineCount; ++k)
        {
            // evenOnly gets every odd line's three band gains set to 0, and oddOnly every even
            // line's.
            auto& silenced = k % 2 == 0 ? oddOnly : evenOnly;
            silenced.gainLow[k] = silenced.gainMid[k] = silenced.gainHigh[k] = 0.0;
        }

        const Output even = run (evenOnly, x);
        const Output odd = run (oddOnly, x);
        bool leftArrived = false, rightArrived = false;

        for (std::size_t n = 0; n < firstPassOnly; ++n)
        {
            SCOPED_TRACE (n);
            // During the first pass, left must come only from even lines and right only from odd
            // lines.
            ASSERT_EQ (even.left[n], all.left[n]);
            ASSERT_EQ (even.right[n], 0.0);
            ASSERT_EQ (odd.right[n], all.right[n]);
            ASSERT_EQ (odd.left[n], 0.0);

            // Nothing may reach either output before the shortest delay, less the modulation depth
            // and one sample, has passed.
            if ((double) n < shortest - depth - 1.0)
            {
                ASSERT_EQ (all.left[n], 0.0);
                ASSERT_EQ (all.right[n], 0.0);
            }

            leftArrived = leftArrived || all.left[n] != 0.0;
            rightArrived = rightArrived || all.right[n] != 0.0;
        }

        EXPECT_TRUE (leftArrived);
        EXPECT_TRUE (rightArrived);
    }
}

TEST (FeedbackDelayNetworkTest, TailDecaysToExactZeros)
{
    FdnShape shortShape = hallShape;
    // Reverb times of 50 ms in every band make the tail fade well within the 48000-sample run.
    shortShape.rtLow = shortShape.rtMid = shortShape.rtHigh = 0.05;
    auto network = preparedNetwork (48000.0, 2, shortShape);

    Output out = run (network, impulse (48000));
    // find_if on the reverse range finds the last non-zero sample, and base() points just past it.
    // lastSound is therefore that index plus one, or 0 if every sample is zero.
    const std::size_t lastSound = (std::size_t) (std::find_if (out.left.rbegin(), out.left.rend(), [] (double v)
                                                               { return v != 0.0; })
                                                     .base()
                                                 - out.left.begin());
    EXPECT_GT (lastSound, 1000u);
    EXPECT_LT (lastSound, 24000u);

    for (std::size_t n = 0; n < out.left.size(); ++n)
    {
        // No output sample may be subnormal while the tail fades.
        ASSERT_NE (std::fpclassify (out.left[n]), FP_SUBNORMAL);
        ASSERT_NE (std::fpclassify (out.right[n]), FP_SUBNORMAL);
    }

    // Twenty thousand more samples of silence must give only exact zeros, not a lingering tiny
    // value.
    out = run (network, std::vector<double> (20000, 0.0));
    EXPECT_TRUE (std::all_of (out.left.begin(), out.left.end(), [] (double v)
                              { return v == 0.0; }));
    EXPECT_TRUE (std::all_of (out.right.begin(), out.right.end(), [] (double v)
                              { return v == 0.0; }));
}

TEST (FeedbackDelayNetworkTest, ExtremeShapesStayInsideTheBuffers)
{
    // Depth and scale far beyond what the buffers were sized for are confined, never read outside.
    const FdnShape extremes[] = {
        { 10.0, 10.0, 10.0, 250.0, 4000.0, 500.0, 50.0 },
        { 10.0, 10.0, 10.0, 250.0, 4000.0, -3.0, 0.0 },
        { 10.0, 10.0, 10.0, 250.0, 4000.0, std::numeric_limits<double>::quiet_NaN(), 1.0 },
        { std::numeric_limits<double>::quiet_NaN(), 1e300, -1.0, -5.0, 1e9, 0.2, 1.0 },
    };

    // The shapes set depth 500 ms with scale 50, depth -3 ms with scale 0, a NaN depth, and NaN,
    // huge and negative decay times with a negative and a very high crossover. Every output must
    // still be finite.
    for (const auto& shape : extremes)
    {
        auto network = preparedNetwork (48000.0, 6, shape);
        const Output out = run (network, impulse (30000));

        for (std::size_t n = 0; n < out.left.size(); ++n)
        {
            ASSERT_TRUE (std::isfinite (out.left[n])) << n;
            ASSERT_TRUE (std::isfinite (out.right[n])) << n;
        }
    }
}

TEST (FeedbackDelayNetworkTest, Hadamard16IsTheScaledSylvesterMatrix)
{
    std::mt19937 generator (7u);
    std::uniform_real_distribution<double> value (-1.0, 1.0);
    std::array<double, fdnLineCount> v {};

    for (auto& x : v)
        x = value (generator);

    std::array<double, fdnLineCount> h = v;
    FeedbackDelayNetwork::hadamard16 (h.data());

    for (std::size_t m = 0; m < (std::size_t) fdnLineCount; ++m)
    {
        double expected = 0.0;

        for (std::size_t n = 0; n < (std::size_t) fdnLineCount; ++n)
            expected += (std::bitset<4> (m & n).count() % 2 == 0 ? 1.0 : -1.0) * v[n];

        // 0.25 is 1 / sqrt(16), the scale that makes the matrix orthonormal.
        EXPECT_NEAR (h[m], 0.25 * expected, 1e-15) << "element " << m;
    }

    // Orthonormal and symmetric: a second transform gives the input back.
    FeedbackDelayNetwork::hadamard16 (h.data());

    for (std::size_t m = 0; m < (std::size_t) fdnLineCount; ++m)
        EXPECT_NEAR (h[m], v[m], 1e-15);
}

TEST (FeedbackDelayNetworkTest, EveryVectorVersionAndBlockSizeGivesTheSameResult)
{
    // The baseline version, run sample by sample, against every version this processor has,
    // run in blocks that split the network's passes in every way.
    FdnShape shape = hallShape;
    shape.modDepthMs = 0.5;
    auto reference = preparedNetwork (48000.0, 4, shape);
    // start is copied before reference runs, so every vector version begins from the same prepared
    // state.
    auto start = reference;

    std::mt19937 generator (3u);
    std::vector<double> input (6000);

    for (auto& x : input)
        x = (double) generator() / 4294967296.0 - 0.5;

    // A unit first sample puts a clear impulse at the start of the noise.
    input[0] = 1.0;
    std::vector<double> expectedL (input.size()), expectedR (input.size());

    for (std::size_t n = 0; n < input.size(); ++n)
        reference.processBlockWith (VectorInstructions::baseline, &input[n], &expectedL[n], &expectedR[n], 1);

    for (VectorInstructions version : vectorVersionsHere())
    {
        for (int block : { 1, 7, 32, 100 })
        {
            SCOPED_TRACE (testing::Message() << vectorVersionName (version) << " block " << block);
            auto network = start;
            std::vector<double> left (input.size()), right (input.size());

            // Block sizes 7 and 32 do not divide 6000, so the last call is shorter. For 7, 6000 =
            // 857 * 7 + 1 leaves a single sample.
            for (std::size_t n = 0; n < input.size(); n += (std::size_t) block)
            {
                const int count = (int) std::min ((std::size_t) block, input.size() - n);
                network.processBlockWith (version, &input[n], &left[n], &right[n], count);
            }

            EXPECT_TRUE (sameValues (left, expectedL));
            EXPECT_TRUE (sameValues (right, expectedR));
            // The final state, not just the output, must match the sample-by-sample baseline run.
            expectSameNetwork (network, reference, "network");
        }
    }
}
