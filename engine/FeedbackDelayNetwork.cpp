#include "engine/FeedbackDelayNetwork.h"

#include "engine/Biquad.h"
#include "engine/Denormals.h"
#include "engine/LineSizing.h"
#include "engine/SeededDraws.h"
#include "engine/VectorMath.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <random>
#include <utility>

namespace
{
constexpr double pi = 3.141592653589793;
constexpr double twoPi = 2.0 * pi;

// fdnBaseDelays are samples at this rate.
constexpr double baseDelayRate = 48000.0;

// 1/sqrt(8): eight lines make each output; kept as this decimal.
constexpr double outputScale = 0.3535533905932738;

// The input enters every line with a quarter of its level and alternating sign. Every write also
// carries a tiny bias of alternating sign that keeps recirculating values out of the subnormal
// range; the flushes turn it into exact zeros on the way out.
constexpr std::array<double, fdnLineCount> inputWeights { 0.25, -0.25, 0.25, -0.25, 0.25, -0.25, 0.25, -0.25, 0.25, -0.25, 0.25, -0.25, 0.25, -0.25, 0.25, -0.25 };
constexpr std::array<double, fdnLineCount> writeBiases { -1e-25, 1e-25, -1e-25, 1e-25, -1e-25, 1e-25, -1e-25, 1e-25, -1e-25, 1e-25, -1e-25, 1e-25, -1e-25, 1e-25, -1e-25, 1e-25 };

// Reads stay this many samples inside the buffer, so the four interpolation points never touch
// the slot being written.
constexpr int readMargin = 4;

// The smallest delay scale and reverb time a network accepts.
constexpr double smallestDelayScale = 0.1;
constexpr double shortestReverbTime = 0.001;
constexpr double largestDecayGain = 0.9999;

/** The butterflies of hadamard16, kept local so the per-sample step can inline them. */
void hadamardInPlace (double* v)
{
    for (int h = 1; h < fdnLineCount; h *= 2)
    {
        for (int block = 0; block < fdnLineCount; block += 2 * h)
        {
            for (int i = block; i < block + h; ++i)
            {
                const double a = v[i];
                const double b = v[i + h];
                v[i] = a + b;
                v[i + h] = a - b;
            }
        }
    }

    for (int i = 0; i < fdnLineCount; ++i)
        v[i] *= 0.25;
}
} // namespace

void FeedbackDelayNetwork::prepare (double newSampleRate, int seed)
{
    sampleRate = newSampleRate > 0.0 && std::isfinite (newSampleRate) ? newSampleRate : baseDelayRate;

    std::mt19937 generator ((std::uint32_t) seed);

    // Modulation rates 0.5 Hz to 1.5 Hz in steps of 1/15 Hz, shuffled over the lines. All shuffle
    // draws come before the phase draws.
    std::array<double, fdnLineCount> rates {};

    for (int k = 0; k < fdnLineCount; ++k)
        rates[(std::size_t) k] = (double) k / 15.0 + 0.5;

    for (int i = fdnLineCount - 1; i >= 1; --i)
        std::swap (rates[(std::size_t) i], rates[(std::size_t) uniformIndex (generator, i + 1)]);

    // Room for twice the base delay at this rate plus 10 ms of modulation and the read margin.
    const double extra = std::ceil (sampleRate * 0.01) + 32.0;

    for (std::size_t k = 0; k < (std::size_t) fdnLineCount; ++k)
    {
        rateHz[k] = rates[k];
        phase[k] = uniformUnit (generator) * 2.0 * pi;
        phaseIncrement[k] = rateHz[k] * 2.0 * pi / sampleRate;

        const double needed = extra + std::ceil (fdnBaseDelays[k] * (sampleRate / baseDelayRate) * 2.0);
        const std::size_t length = powerOfTwoLength (16, needed);

        FdnLine& line = lines[k];
        line.buffer.assign (length, 0.0);
        line.mask = (int) length - 1;
        line.writeIndex = 0;
    }

    updateDelays();
    updateGains();
}

void FeedbackDelayNetwork::setShape (const FdnShape& shape)
{
    // Written as a negated equality so that a scale that is not a number counts as changed.
    const bool scaleChanged = ! (shape.delayScale == delayScale);

    rtLow = shape.rtLow;
    rtMid = shape.rtMid;
    rtHigh = shape.rtHigh;
    crossoverLowHz = shape.crossoverLowHz;
    crossoverHighHz = shape.crossoverHighHz;
    modDepthMs = shape.modDepthMs;
    delayScale = shape.delayScale;

    if (scaleChanged)
        updateDelays();

    updateGains();
}

void FeedbackDelayNetwork::updateDelays()
{
    // A scale that is not a number acts as the smallest one.
    const double scale = delayScale > smallestDelayScale ? delayScale : smallestDelayScale;

    for (std::size_t k = 0; k < (std::size_t) fdnLineCount; ++k)
        delaySamples[k] = std::max (roundToInt (fdnBaseDelays[k] * (sampleRate / baseDelayRate) * scale), readMargin);
}

void FeedbackDelayNetwork::updateGains()
{
    for (std::size_t k = 0; k < (std::size_t) fdnLineCount; ++k)
    {
        onePoleCoefficient (lowCoeff[k], crossoverLowHz, sampleRate);
        onePoleCoefficient (highCoeff[k], crossoverHighHz, sampleRate);
        gainLow[k] = decayGainForRt (rtLow, delaySamples[k]);
        gainMid[k] = decayGainForRt (rtMid, delaySamples[k]);
        gainHigh[k] = decayGainForRt (rtHigh, delaySamples[k]);
    }
}

double FeedbackDelayNetwork::decayGainForRt (double rt, int lineDelaySamples) const
{
    // A time that is not a number acts as the shortest one, so the band dies instead of the
    // network filling with NaN.
    const double r = rt >= shortestReverbTime ? rt : shortestReverbTime;

    // -60 dB, that is a factor 10^-3, per rt seconds of travel.
    const double g = std::pow (10.0, (-3.0 * lineDelaySamples) / (r * sampleRate));
    return std::max (std::min (g, largestDecayGain), 0.0);
}

void FeedbackDelayNetwork::clear()
{
    for (auto& line : lines)
    {
        std::fill (line.buffer.begin(), line.buffer.end(), 0.0);
        line.writeIndex = 0;
    }

    lowState.fill (0.0);
    highState.fill (0.0);
}

void FeedbackDelayNetwork::hadamard16 (double* v)
{
    hadamardInPlace (v);
}

void FeedbackDelayNetwork::processSample (double input, double& outL, double& outR)
{
    processBlock (&input, &outL, &outR, 1);
}

namespace
{
// The network runs in passes of at most this many samples. Within a pass every line is read for
// all of the pass's samples before any of them is written, which gives the same values as
// sample by sample because a pass is never longer than the shortest distance a read reaches back.
constexpr int passLength = 32;

/** hadamardInPlace on sixteen vectors at once, lane by lane: lane m of the vectors holds the
    sixteen values of one transform. */
template <typename V>
GLOAMSPIRE_ALWAYS_INLINE void hadamardRows (V (&v)[fdnLineCount])
{
#pragma GCC unroll 4
    for (int h = 1; h < fdnLineCount; h *= 2)
    {
#pragma GCC unroll 8
        for (int block = 0; block < fdnLineCount; block += 2 * h)
        {
#pragma GCC unroll 8
            for (int i = block; i < block + h; ++i)
            {
                const V a = v[i], b = v[i + h];
                v[i] = a + b;
                v[i + h] = a - b;
            }
        }
    }

#pragma GCC unroll 16
    for (auto& x : v)
        x *= 0.25;
}

/** Lane 0 of v in every lane. */
template <typename Int>
GLOAMSPIRE_ALWAYS_INLINE Int firstLaneEverywhere (Int v)
{
    if constexpr (sizeof (Int) == 2 * sizeof (std::int64_t))
        return __builtin_shufflevector (v, v, 0, 0);
    else if constexpr (sizeof (Int) == 4 * sizeof (std::int64_t))
        return __builtin_shufflevector (v, v, 0, 0, 0, 0);
    else
        return __builtin_shufflevector (v, v, 0, 0, 0, 0, 0, 0, 0, 0);
}

/** The interpolated reads of one line for lanes * count consecutive samples: values holds their
    modulation phases on the way in and the reads on the way out; sample t of them is written at
    writeIndex + t. */
template <typename V, std::size_t count>
GLOAMSPIRE_ALWAYS_INLINE void interpolateReads (double* values, const double* buffer, int mask, int writeIndex, double depth, double delay, double upper)
{
    typedef decltype (V {} < V {}) Int;
    constexpr int lanes = (int) (sizeof (V) / sizeof (double));

    V position[count];

    for (std::size_t i = 0; i < count; ++i)
        position[i] = loadVector<V> (values + i * (std::size_t) lanes);

    sinesOfPhases (position);

    V d[count];
    Int wholeIndex[count];

    for (std::size_t i = 0; i < count; ++i)
    {
        // Confined to the buffer whatever the shape (the comparisons also turn NaN into the limit).
        V p = position[i] * depth + delay;
        p = p < upper ? p : broadcastVector<V> (upper);
        p = p > (double) readMargin ? p : broadcastVector<V> ((double) readMargin);

        // The whole part (p is positive, below 2^31): round to nearest by adding 2^52, one less
        // where that rounded up.
        const V shifted = p + 0x1p52;
        const V nearest = shifted - 0x1p52;
        const Int roundedUp = nearest > p;
        const V whole = roundedUp != 0 ? nearest - 1.0 : nearest;
        wholeIndex[i] = ((Int) shifted - (Int) broadcastVector<V> (0x1p52)) + roundedUp;
        d[i] = p - whole;
    }

    // Whether every sample of the step has one whole part, so that each line of points lies side
    // by side in the buffer (nearly always: the modulation moves a read by a small fraction of a
    // sample per sample).
    Int spread = wholeIndex[0] ^ firstLaneEverywhere (wholeIndex[0]);

    for (std::size_t i = 1; i < count; ++i)
        spread |= wholeIndex[i] ^ firstLaneEverywhere (wholeIndex[0]);

    // The four points of sample t lie at r - 2 .. r + 1 with r = writeIndex + t - whole. With one
    // whole part, the step's points lie side by side unless they reach over the end of the
    // buffer.
    const int stepFirst = (writeIndex - (int) wholeIndex[0][0] - 2) & mask;
    const bool sideBySide = ! anyLane (spread) && stepFirst + (int) count * lanes + 2 <= mask;

    for (std::size_t i = 0; i < count; ++i)
    {
        const V di = d[i];
        const V w0 = -di * (di - 1.0) * (di - 2.0) / 6.0;
        const V w1 = (di + 1.0) * (di - 1.0) * (di - 2.0) / 2.0;
        const V w2 = -(di + 1.0) * di * (di - 2.0) / 2.0;
        const V w3 = (di + 1.0) * di * (di - 1.0) / 6.0;

        V afterNext, after, at, before;

        if (sideBySide)
        {
            const int first = stepFirst + (int) i * lanes;
            afterNext = loadVector<V> (buffer + first);
            after = loadVector<V> (buffer + first + 1);
            at = loadVector<V> (buffer + first + 2);
            before = loadVector<V> (buffer + first + 3);
        }
        else
        {
            for (int m = 0; m < lanes; ++m)
            {
                const int r = writeIndex + (int) i * lanes + m - (int) wholeIndex[i][m];
                afterNext[m] = buffer[(r - 2) & mask];
                after[m] = buffer[(r - 1) & mask];
                at[m] = buffer[r & mask];
                before[m] = buffer[(r + 1) & mask];
            }
        }

        storeVector (values + i * (std::size_t) lanes, before * w0 + at * w1 + after * w2 + afterNext * w3);
    }
}

/** Copies a square block of lanes x lanes values transposed: row i of the source (lanes values
    from src + i * srcStride) becomes column i of the destination (rows at dst + j * dstStride). */
template <typename V, typename Row>
GLOAMSPIRE_ALWAYS_INLINE void transposeBlockToRows (const double* src, std::size_t srcStride, Row row)
{
    constexpr int lanes = (int) (sizeof (V) / sizeof (double));

    if constexpr (lanes == 2)
    {
        const V r0 = loadVector<V> (src), r1 = loadVector<V> (src + srcStride);
        storeVector (row (0), __builtin_shufflevector (r0, r1, 0, 2));
        storeVector (row (1), __builtin_shufflevector (r0, r1, 1, 3));
    }
    else if constexpr (lanes == 4)
    {
        const V r0 = loadVector<V> (src), r1 = loadVector<V> (src + srcStride);
        const V r2 = loadVector<V> (src + 2 * srcStride), r3 = loadVector<V> (src + 3 * srcStride);
        const V t0 = __builtin_shufflevector (r0, r1, 0, 4, 2, 6);
        const V t1 = __builtin_shufflevector (r0, r1, 1, 5, 3, 7);
        const V t2 = __builtin_shufflevector (r2, r3, 0, 4, 2, 6);
        const V t3 = __builtin_shufflevector (r2, r3, 1, 5, 3, 7);
        storeVector (row (0), __builtin_shufflevector (t0, t2, 0, 1, 4, 5));
        storeVector (row (1), __builtin_shufflevector (t1, t3, 0, 1, 4, 5));
        storeVector (row (2), __builtin_shufflevector (t0, t2, 2, 3, 6, 7));
        storeVector (row (3), __builtin_shufflevector (t1, t3, 2, 3, 6, 7));
    }
    else
    {
        static_assert (lanes == 8);
        V r[8], a[8], b[8];

        for (std::size_t i = 0; i < 8; ++i)
            r[i] = loadVector<V> (src + i * srcStride);

        for (std::size_t i = 0; i < 8; i += 2)
        {
            a[i] = __builtin_shufflevector (r[i], r[i + 1], 0, 8, 2, 10, 4, 12, 6, 14);
            a[i + 1] = __builtin_shufflevector (r[i], r[i + 1], 1, 9, 3, 11, 5, 13, 7, 15);
        }

        for (std::size_t i = 0; i < 8; i += 4)
        {
            b[i] = __builtin_shufflevector (a[i], a[i + 2], 0, 1, 8, 9, 4, 5, 12, 13);
            b[i + 2] = __builtin_shufflevector (a[i], a[i + 2], 2, 3, 10, 11, 6, 7, 14, 15);
            b[i + 1] = __builtin_shufflevector (a[i + 1], a[i + 3], 0, 1, 8, 9, 4, 5, 12, 13);
            b[i + 3] = __builtin_shufflevector (a[i + 1], a[i + 3], 2, 3, 10, 11, 6, 7, 14, 15);
        }

        for (std::size_t j = 0; j < 4; ++j)
        {
            storeVector (row (j), __builtin_shufflevector (b[j], b[j + 4], 0, 1, 2, 3, 8, 9, 10, 11));
            storeVector (row (j + 4), __builtin_shufflevector (b[j], b[j + 4], 4, 5, 6, 7, 12, 13, 14, 15));
        }
    }
}

template <typename V>
GLOAMSPIRE_ALWAYS_INLINE void transposeBlock (const double* src, std::size_t srcStride, double* dst, std::size_t dstStride)
{
    transposeBlockToRows<V> (src, srcStride, [=] (std::size_t j)
                             { return dst + j * dstStride; });
}

/** One network over count samples, with lanes doubles to a vector. In the first part of a pass the
    lanes hold one line's consecutive samples (modulation, read position and interpolated read);
    in the second they hold the lines' values of one sample (band filters, decay, mix and
    feedback); the outputs and the writes go by line again. Every lane does exactly the
    arithmetic of the line-by-line description, in the same order. */
template <int lanes>
GLOAMSPIRE_ALWAYS_INLINE void runNetworkLanes (FeedbackDelayNetwork& network, const double* input, double* outL, double* outR, int count)
{
    typedef typename VectorOf<lanes>::Double V;
    constexpr int n = fdnLineCount;
    constexpr int groups = n / lanes;
    // A full pass's reads of one line are worked out together: the sine's long chains of
    // arithmetic for that many vectors keep the processor busy while each waits for its own.
    constexpr std::size_t vectorsPerStep = (std::size_t) (passLength / lanes);
    constexpr int step = passLength;
    constexpr auto groupCount = (std::size_t) groups;

    // Rows of the pass's work: by line (one row per line, a value per sample) and by sample (one
    // row per sample, a value per line). The by-line rows are a little longer than a pass so
    // that their stride does not alias the by-sample rows in the cache.
    constexpr std::size_t lineRow = passLength + 8;
    constexpr std::size_t sampleRow = n;

    // A depth that is not a number acts as none.
    const double depth = (network.modDepthMs > 0.0 ? network.modDepthMs : 0.0) * 0.001 * network.sampleRate;

    alignas (64) double delay[n];
    alignas (64) double upper[n];
    double* buffers[n];
    int masks[n];
    int writeIndex[n];
    int pass = passLength;

    for (int k = 0; k < n; ++k)
    {
        FdnLine& line = network.lines[(std::size_t) k];
        delay[k] = (double) network.delaySamples[(std::size_t) k];
        upper[k] = (double) (line.mask - readMargin);
        buffers[k] = line.buffer.data();
        masks[k] = line.mask;
        writeIndex[k] = line.writeIndex;

        // The read position never falls below this (the sine is at least -1), and a read reaches
        // back at least to one sample after its whole part.
        const double lowest = std::max (std::min (delay[k] - depth, upper[k]), (double) readMargin);
        pass = std::min (pass, (int) lowest - 2);
    }

    alignas (64) double byLine[n * lineRow];
    alignas (64) double bySample[passLength * sampleRow];

    auto toLines = [&] (int samples)
    {
        for (int t = 0; t < samples; t += lanes)
            for (int k = 0; k < n; k += lanes)
                transposeBlock<V> (&bySample[(std::size_t) t * sampleRow + (std::size_t) k], sampleRow, &byLine[(std::size_t) k * lineRow + (std::size_t) t], lineRow);
    };

    auto toSamples = [&] (int samples)
    {
        for (int t = 0; t < samples; t += lanes)
            for (int k = 0; k < n; k += lanes)
                transposeBlock<V> (&byLine[(std::size_t) k * lineRow + (std::size_t) t], lineRow, &bySample[(std::size_t) t * sampleRow + (std::size_t) k], sampleRow);
    };

    for (int done = 0; done < count; done += pass)
    {
        const int length = std::min (pass, count - done);
        const int whole = (length + lanes - 1) / lanes * lanes;

        // Phases, sample by sample, then by line (the last one repeated to fill the vectors).
        V phase[groupCount];

        for (std::size_t g = 0; g < groupCount; ++g)
            phase[g] = loadVector<V> (&network.phase[g * (std::size_t) lanes]);

        // A phase wraps only once in tens of thousands of samples: unless one may wrap in this
        // pass (a rounded step adds at most its increment plus half a unit of 2 pi, allowed for
        // generously), the wrap test stays out of the phases' chain from one sample to the next.
        bool mayWrap = false;

        for (std::size_t g = 0; g < groupCount; ++g)
        {
            const V increment = loadVector<V> (&network.phaseIncrement[g * (std::size_t) lanes]);
            mayWrap = mayWrap || anyLane (phase[g] + (increment * 1.001 + 1e-15) * (double) (length + 1) >= twoPi);
        }

        for (int t = 0; t < whole; ++t)
        {
            for (std::size_t g = 0; g < groupCount; ++g)
            {
                if (t < length)
                {
                    phase[g] += loadVector<V> (&network.phaseIncrement[g * (std::size_t) lanes]);

                    if (mayWrap)
                        phase[g] = phase[g] >= twoPi ? phase[g] - twoPi : phase[g];
                }

                storeVector (&bySample[(std::size_t) t * sampleRow + g * (std::size_t) lanes], phase[g]);
            }
        }

        for (std::size_t g = 0; g < groupCount; ++g)
            storeVector (&network.phase[g * (std::size_t) lanes], phase[g]);

        toLines (whole);

        // Each line's interpolated reads for the pass, over its consecutive samples: a whole pass
        // at once, or a shorter one vector by vector.
        for (int k = 0; k < n; ++k)
        {
            double* const values = &byLine[(std::size_t) k * lineRow];

            if (whole == step)
            {
                interpolateReads<V, vectorsPerStep> (values, buffers[k], masks[k], writeIndex[k], depth, delay[k], upper[k]);
                continue;
            }

            for (int t = 0; t < whole; t += lanes)
                interpolateReads<V, 1> (values + t, buffers[k], masks[k], writeIndex[k] + t, depth, delay[k], upper[k]);
        }

        toSamples (whole);

        // Band decay, sample by sample over all lines.
        V lowStates[groupCount], highStates[groupCount];

        for (std::size_t g = 0; g < groupCount; ++g)
        {
            lowStates[g] = loadVector<V> (&network.lowState[g * (std::size_t) lanes]);
            highStates[g] = loadVector<V> (&network.highState[g * (std::size_t) lanes]);
        }

        alignas (64) double decayedBySample[passLength * sampleRow];

        for (int t = 0; t < length; ++t)
        {
            const double* const row = &bySample[(std::size_t) t * sampleRow];

            for (std::size_t g = 0; g < groupCount; ++g)
            {
                const std::size_t k0 = g * (std::size_t) lanes;
                const V y = loadVector<V> (row + k0);

                lowStates[g] = flushBelowVector ((y - lowStates[g]) * loadVector<V> (&network.lowCoeff[k0]) + lowStates[g], networkFlushLevel);
                highStates[g] = flushBelowVector ((y - highStates[g]) * loadVector<V> (&network.highCoeff[k0]) + highStates[g], networkFlushLevel);
                const V lo = lowStates[g], hi = highStates[g];

                const V decayed = flushBelowVector (((y - lo) - (y - hi)) * loadVector<V> (&network.gainMid[k0]) + lo * loadVector<V> (&network.gainLow[k0]) + (y - hi) * loadVector<V> (&network.gainHigh[k0]), networkFlushLevel);
                storeVector (&decayedBySample[(std::size_t) t * sampleRow + k0], decayed);
            }
        }

        // Samples past the end of the pass only fill the vectors of the steps below.
        std::fill (&decayedBySample[(std::size_t) length * sampleRow], &decayedBySample[(std::size_t) whole * sampleRow], 0.0);

        for (std::size_t g = 0; g < groupCount; ++g)
        {
            storeVector (&network.lowState[g * (std::size_t) lanes], lowStates[g]);
            storeVector (&network.highState[g * (std::size_t) lanes], highStates[g]);
        }

        // The outputs, several samples at once: the even lines' decayed values with their signs
        // to the left, the odd lines' to the right, each summed in line order.
        alignas (64) double decayedByLine[n * lineRow];

        for (int t = 0; t < whole; t += lanes)
            for (int k = 0; k < n; k += lanes)
                transposeBlock<V> (&decayedBySample[(std::size_t) t * sampleRow + (std::size_t) k], sampleRow, &decayedByLine[(std::size_t) k * lineRow + (std::size_t) t], lineRow);

        for (int t = 0; t < whole; t += lanes)
        {
            V left = loadVector<V> (&decayedByLine[(std::size_t) t]) * fdnFeedbackSigns[0];
            V right = loadVector<V> (&decayedByLine[lineRow + (std::size_t) t]) * fdnRightOutputSigns[0];

            for (std::size_t j = 1; j < (std::size_t) n / 2; ++j)
            {
                left += loadVector<V> (&decayedByLine[2 * j * lineRow + (std::size_t) t]) * fdnFeedbackSigns[j];
                right += loadVector<V> (&decayedByLine[(2 * j + 1) * lineRow + (std::size_t) t]) * fdnRightOutputSigns[j];
            }

            if (t + lanes <= length)
            {
                storeVector (outL + done + t, left * outputScale);
                storeVector (outR + done + t, right * outputScale);
                continue;
            }

            alignas (64) double leftValues[(std::size_t) lanes], rightValues[(std::size_t) lanes];
            storeVector (leftValues, left * outputScale);
            storeVector (rightValues, right * outputScale);

            for (int m = 0; t + m < length; ++m)
            {
                outL[done + t + m] = leftValues[m];
                outR[done + t + m] = rightValues[m];
            }
        }

        // The mix and the feedback, several samples at once: vector k holds line k's decayed values
        // for lanes consecutive samples, so the Hadamard butterflies run between whole vectors,
        // and line k's feedback is vector fdnFeedbackPermutation[k] of the mix, written straight
        // into the line unless some line's writes reach over the end of its buffer in this pass.
        // Only the pass's own samples are written.
        bool wraps = false;
        double* slots[n];

        for (int k = 0; k < n; ++k)
        {
            wraps = wraps || writeIndex[k] + length - 1 > masks[k];
            slots[k] = buffers[k] + writeIndex[k];
        }

        for (int t = 0; t < whole; t += lanes)
        {
            V mix[n];

            for (int k = 0; k < n; ++k)
                mix[k] = loadVector<V> (&decayedByLine[(std::size_t) k * lineRow + (std::size_t) t]);

            hadamardRows (mix);

            const bool full = t + lanes <= length;
            V x = {};

            if (full)
                x = loadVector<V> (input + done + t);
            else
                for (int m = 0; t + m < length; ++m)
                    x[m] = input[done + t + m];

            for (int k = 0; k < n; ++k)
            {
                const auto kk = (std::size_t) k;
                const V feedback = fdnFeedbackSigns[kk] * mix[fdnFeedbackPermutation[kk]];
                const V value = (inputWeights[kk] * x + flushBelowVector (feedback, networkFlushLevel)) + writeBiases[kk];

                if (full && ! wraps)
                {
                    storeVector (slots[k] + t, value);
                    continue;
                }

                for (int m = 0; m < lanes && t + m < length; ++m)
                    buffers[k][(writeIndex[k] + t + m) & masks[k]] = value[m];
            }
        }

        for (int k = 0; k < n; ++k)
            writeIndex[k] = (writeIndex[k] + length) & masks[k];
    }

    for (int k = 0; k < n; ++k)
        network.lines[(std::size_t) k].writeIndex = writeIndex[k];
}

void runNetworkBaseline (FeedbackDelayNetwork& network, const double* input, double* outL, double* outR, int count)
{
    runNetworkLanes<2> (network, input, outL, outR, count);
}

#if GLOAMSPIRE_HAS_WIDE_VERSIONS
GLOAMSPIRE_TARGET_AVX2
void runNetworkAvx2 (FeedbackDelayNetwork& network, const double* input, double* outL, double* outR, int count)
{
    runNetworkLanes<4> (network, input, outL, outR, count);
}

GLOAMSPIRE_TARGET_AVX512
void runNetworkAvx512 (FeedbackDelayNetwork& network, const double* input, double* outL, double* outR, int count)
{
    runNetworkLanes<8> (network, input, outL, outR, count);
}
#endif
} // namespace

void FeedbackDelayNetwork::processBlock (const double* input, double* outL, double* outR, int count)
{
    processBlockWith (fastestVectorInstructions(), input, outL, outR, count);
}

void FeedbackDelayNetwork::processBlockWith (VectorInstructions instructions, const double* input, double* outL, double* outR, int count)
{
#if GLOAMSPIRE_HAS_WIDE_VERSIONS
    if (instructions == VectorInstructions::avx512)
    {
        runNetworkAvx512 (*this, input, outL, outR, count);
        return;
    }

    if (instructions == VectorInstructions::avx2)
    {
        runNetworkAvx2 (*this, input, outL, outR, count);
        return;
    }
#endif

    (void) instructions;
    runNetworkBaseline (*this, input, outL, outR, count);
}
