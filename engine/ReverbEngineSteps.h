#pragma once

// The steps of the wet path that run sample by sample ahead of the send: the sibilance detector,
// the voice ducker's detector and the echo. They are defined here, inline, so that the run loop of
// ReverbEngine::process compiles them into its own body. Included at the end of ReverbEngine.h;
// include that instead.

#include "engine/Denormals.h"
#include "engine/LineSizing.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace wetPathSteps
{
// Power followers and sums below these are treated as silence: no logarithm runs on them.
inline constexpr double silentPower = 1e-24;

// Cuts and duck depths below this many dB snap to exactly 0.
inline constexpr double smallestReductionDb = 1e-6;

// The deepest de-ess cut and the deepest duck, in dB.
inline constexpr double deEssRangeDb = 12.0;
inline constexpr double duckRangeDb = 12.0;

// The de-ess EQ is decided once per this many samples.
inline constexpr int deEssDecisionInterval = 8;

// Keeps the ducker's power above zero so the floor comparison never meets an empty power.
inline constexpr double duckPowerOffset = 1e-20;

/** A ramp over the six decibels above -offsetDb: 0 at a power ratio of -offsetDb dB, 1 six
    decibels higher, linear in dB in between. */
inline double rampOverSixDecibels (double power, double offsetDb)
{
    return (10.0 * std::log10 (power) + offsetDb) / 6.0;
}

// The echo time runs from 0.8 to 1.25 (0.8 * 1.5625) times the scene's base time over the size
// range; the right tap is 7.5 % longer than the left.
inline constexpr double echoShortestFactor = 0.8;
inline constexpr double echoSizeFactorRange = 1.5625;
inline constexpr double echoRightStretch = 1.075;

// ECHO sets the feedback from 0.15 to 0.6 and the input gain from 0 to 0.5 (by its square).
inline constexpr double echoLeastFeedback = 0.15;
inline constexpr double echoFeedbackRange = 0.45;
inline constexpr double echoLargestInput = 0.5;

/** One side's tap delay with its crossfade. */
struct EchoTap
{
    const std::vector<double>& line;
    int& delay;
    int& fadeFrom;
    int& fadeTo;
    int& fadeRemaining;
    int& fadeLength;

    /** The tap at the write position w0 (read before the line is written): a whole-sample read,
      or during a crossfade the blend of the old and the new delay. A wanted delay that differs
      from the current one starts a crossfade, but only once the previous one has ended. */
    double read (int w0, int mask, int wantedDelay, int fadeSamples)
    {
        if (fadeRemaining == 0 && wantedDelay != delay)
        {
            fadeFrom = delay;
            fadeTo = wantedDelay;
            fadeLength = fadeSamples;
            fadeRemaining = fadeSamples;
        }

        if (fadeRemaining > 0)
        {
            const double w = (double) (fadeLength - fadeRemaining) / fadeLength;
            const double tap = (1.0 - w) * line[(std::size_t) ((w0 - fadeFrom) & mask)] + w * line[(std::size_t) ((w0 - fadeTo) & mask)];

            if (--fadeRemaining == 0)
                delay = fadeTo;

            return tap;
        }

        return line[(std::size_t) ((w0 - delay) & mask)];
    }
};
} // namespace wetPathSteps

inline void ReverbEngine::detectSibilance (double voice)
{
    detectSibilanceWith (voice, [this] (double v, double& band, double& low)
                         {
                             band = detectorBandPassState.process (v, detectorBandPass);
                             low = detectorLowPassState.process (v, detectorLowPass); });
}

template <typename Filters>
inline void ReverbEngine::detectSibilanceWith (double voice, Filters&& filters)
{
    double band = 0.0, low = 0.0;
    filters (voice, band, low);

    const double a = 1.0 - deEssFollowerDecay;
    sibilancePower += (band * band - sibilancePower) * a;
    sibilancePower = flushBelow (sibilancePower, signalFlushLevel);
    lowBandPower += (low * low - lowBandPower) * a;
    lowBandPower = flushBelow (lowBandPower, signalFlushLevel);

    // The cut grows with the sibilance level from -36 dB to -30 dB, weighted by how far the
    // sibilance stands out of the body of the voice: not at all at -10 dB under the low band,
    // fully from -4 dB.
    double amount = 0.0;

    if (sibilancePower > wetPathSteps::silentPower && sibilancePower > deEssPowerFloor)
    {
        const double level = sibilancePower >= deEssPowerFull ? 1.0 : wetPathSteps::rampOverSixDecibels (sibilancePower, 36.0);
        double weight = 1.0;

        if (lowBandPower > wetPathSteps::silentPower)
        {
            const double ratio = sibilancePower / lowBandPower;

            if (ratio <= deEssRatioFloor)
                weight = 0.0;
            else if (ratio >= deEssRatioFull)
                weight = 1.0;
            else
                weight = wetPathSteps::rampOverSixDecibels (ratio, 10.0);
        }

        amount = weight * level;
    }

    const double target = wetPathSteps::deEssRangeDb * amount;

    if (target > deEssReductionDb)
        deEssReductionDb += (target - deEssReductionDb) * (1.0 - deEssAttackDecay);
    else
        deEssReductionDb += (target - deEssReductionDb) * (1.0 - deEssReleaseDecay);

    if (deEssReductionDb < wetPathSteps::smallestReductionDb)
        deEssReductionDb = 0.0;
    else
        deEssRecent = true;

    // The EQ leaves the send only after a decision with no cut since the one before, so it is
    // always set flat on the way out and never switched off in the middle of a cut.
    if (++deEssCounter == wetPathSteps::deEssDecisionInterval)
    {
        deEssCounter = 0;

        if (deEssReductionDb == 0.0 && ! deEssRecent)
        {
            deEssActive = false;
        }
        else
        {
            deEssActive = true;
            updateDeEssFilter (-deEssReductionDb);
        }

        deEssRecent = deEssReductionDb > 0.0;
    }
}

inline double ReverbEngine::detectVoiceForDucking (double voice)
{
    duckPower += (voice * voice - duckPower) * duckPowerCoeff;
    duckPower = flushBelow (duckPower, signalFlushLevel);
    const double p = duckPower + wetPathSteps::duckPowerOffset;

    // The floor falls at once to a quieter power and creeps up slowly otherwise, so it follows
    // steady noise but not a voice that starts above it.
    if (duckNoiseFloor > p)
        duckNoiseFloor = p;
    else
        duckNoiseFloor *= duckFloorRise;

    double target = 0.0;

    if (p >= duckNoiseFloor * duckVoiceMargin && p >= duckVoiceFloor)
    {
        duckHoldCounter = duckHoldSamples;
        target = smoothedClear / 100.0 * wetPathSteps::duckRangeDb;
    }
    else if (duckHoldCounter >= 1)
    {
        --duckHoldCounter;
        target = smoothedClear / 100.0 * wetPathSteps::duckRangeDb;
    }

    duckDb += (target - duckDb) * (target > duckDb ? duckAttackCoeff : duckReleaseCoeff);

    if (duckDb < wetPathSteps::smallestReductionDb)
    {
        duckDb = 0.0;
        return 1.0;
    }

    return std::exp (-duckDb * nepersPerDecibel);
}

inline void ReverbEngine::processEcho (double voice, bool stereo, double& echoLeft, double& echoRight)
{
    processEchoWith (voice, stereo, smoothedEcho / 100.0, std::max (std::min (smoothedSize / 100.0, 1.0), 0.0), echoLeft, echoRight, [this, stereo] (double tapLeft, double tapRight, double& left, double& right)
                     {
                         left = echoLowPassStateL.process (echoHighPassStateL.process (tapLeft, echoHighPass), echoLowPass);
                         right = stereo ? echoLowPassStateR.process (echoHighPassStateR.process (tapRight, echoHighPass), echoLowPass) : 0.0; });
}

template <typename Filters>
inline void ReverbEngine::processEchoWith (double voice, bool stereo, double echo01, double size01, double& echoLeft, double& echoRight, Filters&& filters)
{
    const double feedback = wetPathSteps::echoLeastFeedback + wetPathSteps::echoFeedbackRange * echo01;
    const double inputGain = wetPathSteps::echoLargestInput * (echo01 * echo01);

    // pow only when the size has moved since the last sample.
    if (size01 != echoTimeSize01)
    {
        echoTimeSize01 = size01;
        echoTimeFactor = wetPathSteps::echoShortestFactor * std::pow (wetPathSteps::echoSizeFactorRange, size01);
    }

    // The wanted delays follow from the factor and the scene alone, so they are worked out again
    // only when one of them has changed.
    if (echoTimeFactor != echoWantedFactor || activeScene != echoWantedScene)
    {
        const double echoMs = echoTimeFactor * sceneProfiles[(std::size_t) activeScene].echoBaseMs;
        echoWantedL = std::max (roundToInt (echoMs * 0.001 * sampleRate), 1);
        echoWantedR = std::max (roundToInt (echoMs * wetPathSteps::echoRightStretch * 0.001 * sampleRate), 1);
        echoWantedFactor = echoTimeFactor;
        echoWantedScene = activeScene;
    }

    const int w0 = echoWriteIndex;

    wetPathSteps::EchoTap left { echoLineL, echoDelayL, echoFadeFromL, echoFadeToL, echoFadeRemainingL, echoFadeLengthL };
    const double tapLeft = left.read (w0, echoMask, echoWantedL, crossfadeSamples);
    double tapRight = 0.0;

    if (stereo)
    {
        wetPathSteps::EchoTap right { echoLineR, echoDelayR, echoFadeFromR, echoFadeToR, echoFadeRemainingR, echoFadeLengthR };
        tapRight = right.read (w0, echoMask, echoWantedR, crossfadeSamples);
    }

    filters (tapLeft, tapRight, echoLeft, echoRight);

    echoLineL[(std::size_t) w0] = flushBelow (feedback * echoLeft + inputGain * voice, signalFlushLevel);
    echoLeft = flushBelow (echoLeft, signalFlushLevel);

    if (stereo)
    {
        echoLineR[(std::size_t) w0] = flushBelow (feedback * echoRight + inputGain * voice, signalFlushLevel);
        echoRight = flushBelow (echoRight, signalFlushLevel);
    }
    else
    {
        echoRight = 0.0;
    }

    echoWriteIndex = (w0 + 1) & echoMask;
}
