#include "engine/ReverbEngine.h"

#include "engine/Denormals.h"

#include <cmath>

namespace
{
// Power followers and sums below these are treated as silence: no logarithm runs on them.
constexpr double silentPower = 1e-24;

// Cuts and duck depths below this many dB snap to exactly 0.
constexpr double smallestReductionDb = 1e-6;

// The deepest de-ess cut and the deepest duck, in dB.
constexpr double deEssRangeDb = 12.0;
constexpr double duckRangeDb = 12.0;

// The de-ess EQ is decided once per this many samples.
constexpr int deEssDecisionInterval = 8;

// Keeps the ducker's power above zero so the floor comparison never meets an empty power.
constexpr double duckPowerOffset = 1e-20;

/** A ramp over the six decibels above -offsetDb: 0 at a power ratio of -offsetDb dB, 1 six
    decibels higher, linear in dB in between. */
double rampOverSixDecibels (double power, double offsetDb)
{
    return (10.0 * std::log10 (power) + offsetDb) / 6.0;
}
} // namespace

void ReverbEngine::detectSibilance (double voice)
{
    const double band = detectorBandPassState.process (voice, detectorBandPass);
    const double low = detectorLowPassState.process (voice, detectorLowPass);

    const double a = 1.0 - deEssFollowerDecay;
    sibilancePower += (band * band - sibilancePower) * a;
    sibilancePower = flushBelow (sibilancePower, signalFlushLevel);
    lowBandPower += (low * low - lowBandPower) * a;
    lowBandPower = flushBelow (lowBandPower, signalFlushLevel);

    // The cut grows with the sibilance level from -36 dB to -30 dB, weighted by how far the
    // sibilance stands out of the body of the voice: not at all at -10 dB under the low band,
    // fully from -4 dB.
    double amount = 0.0;

    if (sibilancePower > silentPower && sibilancePower > deEssPowerFloor)
    {
        const double level = sibilancePower >= deEssPowerFull ? 1.0 : rampOverSixDecibels (sibilancePower, 36.0);
        double weight = 1.0;

        if (lowBandPower > silentPower)
        {
            const double ratio = sibilancePower / lowBandPower;

            if (ratio <= deEssRatioFloor)
                weight = 0.0;
            else if (ratio >= deEssRatioFull)
                weight = 1.0;
            else
                weight = rampOverSixDecibels (ratio, 10.0);
        }

        amount = weight * level;
    }

    const double target = deEssRangeDb * amount;

    if (target > deEssReductionDb)
        deEssReductionDb += (target - deEssReductionDb) * (1.0 - deEssAttackDecay);
    else
        deEssReductionDb += (target - deEssReductionDb) * (1.0 - deEssReleaseDecay);

    if (deEssReductionDb < smallestReductionDb)
        deEssReductionDb = 0.0;
    else
        deEssRecent = true;

    // The EQ leaves the send only after a decision with no cut since the one before, so it is
    // always set flat on the way out and never switched off in the middle of a cut.
    if (++deEssCounter == deEssDecisionInterval)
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

double ReverbEngine::detectVoiceForDucking (double voice)
{
    duckPower += (voice * voice - duckPower) * duckPowerCoeff;
    duckPower = flushBelow (duckPower, signalFlushLevel);
    const double p = duckPower + duckPowerOffset;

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
        target = smoothedClear / 100.0 * duckRangeDb;
    }
    else if (duckHoldCounter >= 1)
    {
        --duckHoldCounter;
        target = smoothedClear / 100.0 * duckRangeDb;
    }

    duckDb += (target - duckDb) * (target > duckDb ? duckAttackCoeff : duckReleaseCoeff);

    if (duckDb < smallestReductionDb)
    {
        duckDb = 0.0;
        return 1.0;
    }

    return std::exp (-duckDb * nepersPerDecibel);
}
