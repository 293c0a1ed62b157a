#pragma once

#include "engine/Biquad.h"

#include <cmath>
#include <complex>

// Magnitude of a filter's frequency response, so the designs can be checked against what they
// must do rather than against their formulas.
inline double magnitudeAt (const BiquadCoeffs& c, double frequencyHz, double sampleRate)
{
    const double w = 2.0 * 3.141592653589793 * frequencyHz / sampleRate;
    const std::complex<double> z1 = std::polar (1.0, -w);
    const std::complex<double> z2 = z1 * z1;
    return std::abs ((c.b0 + c.b1 * z1 + c.b2 * z2) / (1.0 + c.a1 * z1 + c.a2 * z2));
}

inline double magnitudeDbAt (const BiquadCoeffs& c, double frequencyHz, double sampleRate)
{
    return 20.0 * std::log10 (magnitudeAt (c, frequencyHz, sampleRate));
}
