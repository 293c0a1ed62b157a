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
/** The four interpolation points of one line, in memory order: the samples with delays i + 2,
    i + 1, i and i - 1 around the read position's whole part i. */
GLOAMSPIRE_ALWAYS_INLINE Double4 readPoints (const double* buffer, int mask, int r)
{
    const int start = (r - 2) & mask;

    if (start <= mask - 3)
        return load4 (buffer + start);

    return Double4 { buffer[(r - 2) & mask], buffer[(r - 1) & mask], buffer[r & mask], buffer[(r + 1) & mask] };
}

/** One network over count samples. The sixteen lines run four at a time in vector lanes; every
    lane does exactly the arithmetic of the line-by-line description, in the same order. */
GLOAMSPIRE_VECTOR_CLONES
void runNetwork (FeedbackDelayNetwork& network, const double* input, double* outL, double* outR, int count)
{
    constexpr std::size_t n = (std::size_t) fdnLineCount;
    constexpr std::size_t groups = n / 4;

    // A depth that is not a number acts as none.
    const double depth = (network.modDepthMs > 0.0 ? network.modDepthMs : 0.0) * 0.001 * network.sampleRate;

    alignas (32) double delay[n];
    alignas (32) double upper[n];
    double* buffers[n];
    int masks[n];
    int writeIndex[n];

    for (std::size_t k = 0; k < n; ++k)
    {
        FdnLine& line = network.lines[k];
        delay[k] = (double) network.delaySamples[k];
        upper[k] = (double) (line.mask - readMargin);
        buffers[k] = line.buffer.data();
        masks[k] = line.mask;
        writeIndex[k] = line.writeIndex;
    }

    for (int sample = 0; sample < count; ++sample)
    {
        alignas (32) double q[n];
        Double4 decayed[groups];

        for (std::size_t g = 0; g < groups; ++g)
        {
            const std::size_t k0 = 4 * g;

            Double4 phase = load4 (&network.phase[k0]) + load4 (&network.phaseIncrement[k0]);
            phase = phase >= twoPi ? phase - twoPi : phase;
            store4 (&network.phase[k0], phase);

            // Confined to the buffer whatever the shape (the comparisons also turn NaN into the limit).
            const Double4 modulation = sineOfPhase (phase);
            Double4 position = modulation * depth + load4 (&delay[k0]);
            const Double4 limit = load4 (&upper[k0]);
            position = position < limit ? position : limit;
            position = position > (double) readMargin ? position : broadcast4 ((double) readMargin);

            // The whole part (position is positive, below 2^31): round to nearest by adding 2^52,
            // one less where that rounded up.
            const Double4 shifted = position + 0x1p52;
            const Double4 nearest = shifted - 0x1p52;
            const Int4 roundedUp = nearest > position;
            const Double4 whole = roundedUp != 0 ? nearest - 1.0 : nearest;
            const Int4 wholeIndex = ((Int4) shifted - (Int4) broadcast4 (0x1p52)) + roundedUp;
            const Double4 d = position - whole;

            const Double4 w0 = -d * (d - 1.0) * (d - 2.0) / 6.0;
            const Double4 w1 = (d + 1.0) * (d - 1.0) * (d - 2.0) / 2.0;
            const Double4 w2 = -(d + 1.0) * d * (d - 2.0) / 2.0;
            const Double4 w3 = (d + 1.0) * d * (d - 1.0) / 6.0;

            Double4 points[4];

            for (std::size_t j = 0; j < 4; ++j)
            {
                const std::size_t k = k0 + j;
                points[j] = readPoints (buffers[k], masks[k], writeIndex[k] - (int) wholeIndex[j]);
            }

            // From one vector per line to one vector per point.
            const Double4 evens01 = __builtin_shufflevector (points[0], points[1], 0, 4, 2, 6);
            const Double4 odds01 = __builtin_shufflevector (points[0], points[1], 1, 5, 3, 7);
            const Double4 evens23 = __builtin_shufflevector (points[2], points[3], 0, 4, 2, 6);
            const Double4 odds23 = __builtin_shufflevector (points[2], points[3], 1, 5, 3, 7);
            const Double4 afterNext = __builtin_shufflevector (evens01, evens23, 0, 1, 4, 5);
            const Double4 at = __builtin_shufflevector (evens01, evens23, 2, 3, 6, 7);
            const Double4 after = __builtin_shufflevector (odds01, odds23, 0, 1, 4, 5);
            const Double4 before = __builtin_shufflevector (odds01, odds23, 2, 3, 6, 7);

            const Double4 y = before * w0 + at * w1 + after * w2 + afterNext * w3;

            const Double4 lowState = load4 (&network.lowState[k0]);
            const Double4 lo = flushBelow4 ((y - lowState) * load4 (&network.lowCoeff[k0]) + lowState, networkFlushLevel);
            store4 (&network.lowState[k0], lo);
            const Double4 highState = load4 (&network.highState[k0]);
            const Double4 hi = flushBelow4 ((y - highState) * load4 (&network.highCoeff[k0]) + highState, networkFlushLevel);
            store4 (&network.highState[k0], hi);

            decayed[g] = flushBelow4 (((y - lo) - (y - hi)) * load4 (&network.gainMid[k0]) + lo * load4 (&network.gainLow[k0]) + (y - hi) * load4 (&network.gainHigh[k0]), networkFlushLevel);
            store4 (&q[k0], decayed[g]);
        }

        double left = q[0] * fdnFeedbackSigns[0];
        double right = q[1] * fdnRightOutputSigns[0];

        for (std::size_t j = 1; j < n / 2; ++j)
        {
            left += q[2 * j] * fdnFeedbackSigns[j];
            right += q[2 * j + 1] * fdnRightOutputSigns[j];
        }

        outL[sample] = left * outputScale;
        outR[sample] = right * outputScale;

        // The Hadamard butterflies: pairs one and two apart inside each vector, four and eight
        // apart between vectors, then the scale.
        for (auto& v : decayed)
        {
            Double4 a = __builtin_shufflevector (v, v, 0, 0, 2, 2);
            Double4 b = __builtin_shufflevector (v, v, 1, 1, 3, 3);
            v = __builtin_shufflevector (a + b, a - b, 0, 5, 2, 7);
            a = __builtin_shufflevector (v, v, 0, 1, 0, 1);
            b = __builtin_shufflevector (v, v, 2, 3, 2, 3);
            v = __builtin_shufflevector (a + b, a - b, 0, 1, 6, 7);
        }

        for (std::size_t g = 0; g < groups; g += 2)
        {
            const Double4 a = decayed[g], b = decayed[g + 1];
            decayed[g] = a + b;
            decayed[g + 1] = a - b;
        }

        for (std::size_t g = 0; g < 2; ++g)
        {
            const Double4 a = decayed[g], b = decayed[g + 2];
            decayed[g] = a + b;
            decayed[g + 2] = a - b;
        }

        alignas (32) double mixed[n];

        for (std::size_t g = 0; g < groups; ++g)
            store4 (&mixed[4 * g], decayed[g] * 0.25);

        for (std::size_t k = 0; k < n; ++k)
        {
            const double feedback = flushBelow (fdnFeedbackSigns[k] * mixed[(std::size_t) fdnFeedbackPermutation[k]], networkFlushLevel);
            buffers[k][writeIndex[k]] = (inputWeights[k] * input[sample] + feedback) + writeBiases[k];
            writeIndex[k] = (writeIndex[k] + 1) & masks[k];
        }
    }

    for (std::size_t k = 0; k < n; ++k)
        network.lines[k].writeIndex = writeIndex[k];
}
} // namespace

void FeedbackDelayNetwork::processBlock (const double* input, double* outL, double* outR, int count)
{
    runNetwork (*this, input, outL, outR, count);
}
