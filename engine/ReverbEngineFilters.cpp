#include "engine/ReverbEngine.h"

#include <algorithm>

namespace
{
// alpha = sin(w)/sqrt(2) gives the Butterworth Q of 1/sqrt(2); this is the double nearest sqrt(2).
constexpr double sqrtTwo = 1.4142135623730951;

// The sibilance detector: a band-pass of Q 1.41 around the sibilants and a low-pass below them,
// with the divisors kept as these decimals. The de-ess cut is a peaking EQ of Q 0.9 at the same
// centre.
constexpr double sibilanceHz = 7071.0;
constexpr double detectorBandPassDivisor = 2.82;
constexpr double detectorLowPassHz = 4000.0;
constexpr double detectorLowPassDivisor = 1.4142;
constexpr double deEssEqDivisor = 1.8;

// The echo's repeats lose their lows below this.
constexpr double echoHighPassHz = 250.0;

// The tone tilt pivots around this frequency by up to tiltRangeDb in either direction.
constexpr double tiltPivotHz = 800.0;
constexpr double tiltRangeDb = 4.0;

double clampTone (double tone)
{
    return std::max (std::min (tone, 100.0), 0.0);
}
} // namespace

void ReverbEngine::updateSendHighPass (double tone)
{
    // 100 Hz at tone 0, 150 Hz at 50, 250 Hz at 100.
    const double t = clampTone (tone);
    const double f = t <= 50.0 ? 100.0 + t : 150.0 + 2.0 * (t - 50.0);
    sendHighPass = makeHighPass (f, sqrtTwo, sampleRate);
}

void ReverbEngine::updateToneTilt (double tone)
{
    // Tone 0 lifts the lows and cuts the highs by tiltRangeDb (darker), tone 100 the opposite.
    const double t = clampTone (tone);
    const double x = (t - 50.0) / 50.0 * tiltRangeDb;
    tiltLowShelf = makeLowShelf (tiltPivotHz, -x, sampleRate);
    tiltHighShelf = makeHighShelf (tiltPivotHz, x, sampleRate);
}

void ReverbEngine::updateEchoLowPass (double tone)
{
    // 3500 Hz at tone 0 to 6000 Hz at tone 100.
    const double t = clampTone (tone);
    const double f = t / 100.0 * 2500.0 + 3500.0;
    echoLowPass = makeLowPass (f, sqrtTwo, sampleRate);
}

void ReverbEngine::updateEchoHighPass()
{
    echoHighPass = makeHighPass (echoHighPassHz, sqrtTwo, sampleRate);
}

void ReverbEngine::updateDeEssFilter (double gainDb)
{
    // The de-esser moves the gain every eighth sample while it works; the rest of the design only
    // changes with the rate.
    if (! (deEssShapeRate == sampleRate))
    {
        deEssShape = makePeakingShape (sibilanceHz, deEssEqDivisor, sampleRate);
        deEssShapeRate = sampleRate;
    }

    deEssEq = makePeakingEq (deEssShape, gainDb);
}

void ReverbEngine::updateDetectorBandPass()
{
    detectorBandPass = makeBandPass (sibilanceHz, detectorBandPassDivisor, sampleRate);
}

void ReverbEngine::updateDetectorLowPass()
{
    detectorLowPass = makeLowPass (detectorLowPassHz, detectorLowPassDivisor, sampleRate);
}
