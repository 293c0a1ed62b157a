#pragma once

#include "engine/Denormals.h"

/** Coefficients of one second-order filter section, normalised so that a0 = 1. The default is the
    identity filter. Owned by ReverbEngine; one record may drive several BiquadState records (the
    left and right channels of a stereo filter). Written only by the engine's coefficient setters,
    on the thread that prepares and runs the engine. */
struct BiquadCoeffs
{
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
};

/** The two state values of one transposed-direct-form-II section; all zero is silence. Owned by
    ReverbEngine beside the coefficient record it runs with; advanced on the audio thread. */
struct BiquadState
{
    double z1 = 0.0;
    double z2 = 0.0;

    /** One sample through the filter c. The states are updated from the unflushed output, then
      states and output are flushed so that a decaying tail ends in exact zeros. */
    double process (double x, const BiquadCoeffs& c)
    {
        const double y = c.b0 * x + z1;
        z1 = flushBelow ((c.b1 * x - c.a1 * y) + z2, signalFlushLevel);
        z2 = flushBelow (c.b2 * x - c.a2 * y, signalFlushLevel);
        return flushBelow (y, signalFlushLevel);
    }
};

/** The coefficient c of the one-pole low-pass s = s + c * (x - s) with the given cutoff: 0 for a
    sample rate that is not positive; the cutoff is kept between 1 Hz and 0.49 * sampleRate. */
void onePoleCoefficient (double& coeff, double cutoffHz, double sampleRate);

/** Second-order designs after the Audio EQ Cookbook. alpha is sin(w) / alphaDivisor. The design
    frequency is limited to at most 0.49 * sampleRate and then to at least 10 Hz (the shelves
    take only the upper limit). */
BiquadCoeffs makeLowPass (double frequencyHz, double alphaDivisor, double sampleRate);
BiquadCoeffs makeHighPass (double frequencyHz, double alphaDivisor, double sampleRate);

/** Band-pass with a constant 0 dB peak gain. */
BiquadCoeffs makeBandPass (double frequencyHz, double alphaDivisor, double sampleRate);

BiquadCoeffs makePeakingEq (double frequencyHz, double alphaDivisor, double gainDb, double sampleRate);

/** The part of a peaking EQ's design that does not depend on its gain, so that a filter whose gain
    moves often (the de-esser's) computes its sine and cosine once. */
struct PeakingShape
{
    double cosw = 1.0;
    double alpha = 0.0;
};

PeakingShape makePeakingShape (double frequencyHz, double alphaDivisor, double sampleRate);

/** The same coefficients as makePeakingEq for the shape's frequency, divisor and rate. */
BiquadCoeffs makePeakingEq (const PeakingShape& shape, double gainDb);

/** Shelves with the slope 0.7; gainDb is the gain of the shelved band. */
BiquadCoeffs makeLowShelf (double frequencyHz, double gainDb, double sampleRate);
BiquadCoeffs makeHighShelf (double frequencyHz, double gainDb, double sampleRate);
