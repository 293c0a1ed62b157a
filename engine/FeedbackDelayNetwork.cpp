#include "engine/FeedbackDelayNetwork.h"

#include "engine/Biquad.h"
#include "engine/Denormals.h"
#include "engine/LineSizing.h"
#include "engine/SeededDraws.h"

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
    constexpr std::size_t n = (std::size_t) fdnLineCount;

    // A depth that is not a number acts as none.
    const double depth = (modDepthMs > 0.0 ? modDepthMs : 0.0) * 0.001 * sampleRate;

    for (std::size_t k = 0; k < n; ++k)
    {
        const double advanced = phase[k] + phaseIncrement[k];
        phase[k] = advanced >= twoPi ? advanced - twoPi : advanced;
    }

    std::array<double, fdnLineCount> modulation;

    for (std::size_t k = 0; k < n; ++k)
        modulation[k] = std::sin (phase[k]);

    // Read every line before any is written: the four points around the modulated position and
    // the fraction between them.
    std::array<double, fdnLineCount> fraction, before, at, after, afterNext;

    for (std::size_t k = 0; k < n; ++k)
    {
        const FdnLine& line = lines[k];
        const double upper = (double) (line.mask - readMargin);

        // Confined to the buffer whatever the shape (the comparisons also turn NaN into the limit).
        double position = modulation[k] * depth + (double) delaySamples[k];
        position = position < upper ? position : upper;
        position = position > (double) readMargin ? position : (double) readMargin;

        // position is positive, so truncation is floor.
        const int whole = (int) position;
        fraction[k] = position - whole;

        const double* buffer = line.buffer.data();
        const int r = line.writeIndex - whole;
        before[k] = buffer[(r + 1) & line.mask];
        at[k] = buffer[r & line.mask];
        after[k] = buffer[(r - 1) & line.mask];
        afterNext[k] = buffer[(r - 2) & line.mask];
    }

    // Four-point Lagrange interpolation, then the three-band decay.
    std::array<double, fdnLineCount> q;

    for (std::size_t k = 0; k < n; ++k)
    {
        const double d = fraction[k];
        const double y = before[k] * (-d * (d - 1.0) * (d - 2.0) / 6.0)
                         + at[k] * ((d + 1.0) * (d - 1.0) * (d - 2.0) / 2.0)
                         + after[k] * (-(d + 1.0) * d * (d - 2.0) / 2.0)
                         + afterNext[k] * ((d + 1.0) * d * (d - 1.0) / 6.0);

        const double lo = flushBelow ((y - lowState[k]) * lowCoeff[k] + lowState[k], networkFlushLevel);
        lowState[k] = lo;
        const double hi = flushBelow ((y - highState[k]) * highCoeff[k] + highState[k], networkFlushLevel);
        highState[k] = hi;

        q[k] = flushBelow (((y - lo) - (y - hi)) * gainMid[k] + lo * gainLow[k] + (y - hi) * gainHigh[k], networkFlushLevel);
    }

    double left = q[0] * fdnFeedbackSigns[0];
    double right = q[1] * fdnRightOutputSigns[0];

    for (std::size_t j = 1; j < n / 2; ++j)
    {
        left += q[2 * j] * fdnFeedbackSigns[j];
        right += q[2 * j + 1] * fdnRightOutputSigns[j];
    }

    outL = left * outputScale;
    outR = right * outputScale;

    hadamardInPlace (q.data());

    for (std::size_t k = 0; k < n; ++k)
    {
        const double feedback = flushBelow (fdnFeedbackSigns[k] * q[(std::size_t) fdnFeedbackPermutation[k]], networkFlushLevel);

        FdnLine& line = lines[k];
        line.buffer[(std::size_t) line.writeIndex] = (inputWeights[k] * input + feedback) + writeBiases[k];
        line.writeIndex = (line.writeIndex + 1) & line.mask;
    }
}
