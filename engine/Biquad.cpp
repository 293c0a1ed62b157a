/*
 * Computes filter coefficients for one-pole and second-order filters from a frequency, a width
 * divisor, a gain in dB and the sample rate. Each second-order design first clamps its frequency,
 * converts it to radians per sample, forms six raw terms, and divides them by a0 so the returned
 * BiquadCoeffs assume a leading denominator term of 1. The peaking design is split into a shape
 * and a gain step, so a gain change can reuse the cosine and sine terms.
 */
#include "engine/Biquad.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pi = 3.141592653589793;

// The filters never design above 0.49 times the sample rate, and the cut and pass designs
// never below 10 Hz.
constexpr double highestDesignFraction = 0.49;
constexpr double lowestDesignHz = 10.0;

// 1/S - 1 for the shelf slope S = 0.7, kept as this decimal so every build designs the same
// shelves.
constexpr double shelfSlopeTerm = 0.4285714285714286;

/** The six unnormalised coefficients of a design. */
struct RawCoeffs
{
    double b0, b1, b2, a0, a1, a2;
};

// a0 itself is not stored. Every field is divided by it, so a design whose a0 is zero yields
// infinities or NaN.
BiquadCoeffs normalise (const RawCoeffs& raw)
{
    BiquadCoeffs c;
    c.b0 = raw.b0 / raw.a0;
    c.b1 = raw.b1 / raw.a0;
    c.b2 = raw.b2 / raw.a0;
    c.a1 = raw.a1 / raw.a0;
    c.a2 = raw.a2 / raw.a0;
    return c;
}

double limitedDesignFrequency (double frequencyHz, double sampleRate)
{
    // Clamps the frequency to between 10 Hz and 0.49 times the sample rate. At 44100 Hz, a request
    // for 30000 Hz becomes 21609 Hz and a request for 5 Hz becomes 10 Hz.
    const double f = std::min (frequencyHz, highestDesignFraction * sampleRate);
    return std::max (f, lowestDesignHz);
}

double angularFrequency (double frequencyHz, double sampleRate)
{
    return frequencyHz * 2.0 * pi / sampleRate;
}

/** s2 of the shelf designs, the cookbook's 2 * sqrt(A) * alpha for the fixed slope. */
double shelfS2 (double A, double w)
{
    // The term under the root is clamped at zero before std::sqrt, so it never yields NaN from a
    // negative value.
    return std::sin (w) * std::sqrt (std::max (A * ((A + 1.0 / A) * shelfSlopeTerm + 2.0), 0.0));
}
} // namespace

void onePoleCoefficient (double& coeff, double cutoffHz, double sampleRate)
{
    // The negated comparison also catches a NaN rate, so a zero, negative or NaN sample rate gives
    // coefficient 0.
    if (! (sampleRate > 0.0))
    {
        coeff = 0.0;
        return;
    }

    double f = std::min (cutoffHz, highestDesignFraction * sampleRate);
    f = std::max (f, 1.0);
    // Example: 1000 Hz at 48000 Hz gives 1 - exp(-0.1309), about 0.123. The floor of 1 Hz keeps
    // the coefficient above zero for any positive rate.
    const double c = 1.0 - std::exp (-(f * 2.0 * pi) / sampleRate);
    coeff = std::max (std::min (c, 1.0), 0.0);
}

BiquadCoeffs makeLowPass (double frequencyHz, double alphaDivisor, double sampleRate)
{
    const double w = angularFrequency (limitedDesignFrequency (frequencyHz, sampleRate), sampleRate);
    const double cosw = std::cos (w);
    // alphaDivisor sets the width: a larger value gives a smaller alpha and a narrower, sharper
    // response near the frequency.
    const double alpha = std::sin (w) / alphaDivisor;

    return normalise ({ (1.0 - cosw) * 0.5, 1.0 - cosw, (1.0 - cosw) * 0.5, 1.0 + alpha, -2.0 * cosw, 1.0 - alpha });
}

BiquadCoeffs makeHighPass (double frequencyHz, double alphaDivisor, double sampleRate)
{
    const double w = angularFrequency (limitedDesignFrequency (frequencyHz, sampleRate), sampleRate);
    const double cosw = std::cos (w);
    const double alpha = std::sin (w) / alphaDivisor;

    return normalise ({ (1.0 + cosw) * 0.5, -(1.0 + cosw), (1.0 + cosw) * 0.5, 1.0 + alpha, -2.0 * cosw, 1.0 - alpha });
}

BiquadCoeffs makeBandPass (double frequencyHz, double alphaDivisor, double sampleRate)
{
    const double w = angularFrequency (limitedDesignFrequency (frequencyHz, sampleRate), sampleRate);
    const double cosw = std::cos (w);
    const double alpha = std::sin (w) / alphaDivisor;

    return normalise ({ alpha, 0.0, -alpha, 1.0 + alpha, -2.0 * cosw, 1.0 - alpha });
}

PeakingShape makePeakingShape (double frequencyHz, double alphaDivisor, double sampleRate)
{
    const double w = angularFrequency (limitedDesignFrequency (frequencyHz, sampleRate), sampleRate);
    // Only the cosine and the alpha are kept. The gain step needs nothing else from the frequency
    // or the sample rate.
    return { std::cos (w), std::sin (w) / alphaDivisor };
}

BiquadCoeffs makePeakingEq (const PeakingShape& shape, double gainDb)
{
    const double cosw = shape.cosw;
    const double alpha = shape.alpha;
    // A is the square root of the linear gain: 6 dB gives A of about 1.995^0.5, about 1.413. At 0
    // dB, A = 1 and the numerator equals the denominator, so the filter passes the signal
    // unchanged.
    const double A = std::pow (10.0, gainDb / 40.0);

    return normalise ({ 1.0 + alpha * A, -2.0 * cosw, 1.0 - alpha * A, 1.0 + alpha / A, -2.0 * cosw, 1.0 - alpha / A });
}

BiquadCoeffs makePeakingEq (double frequencyHz, double alphaDivisor, double gainDb, double sampleRate)
{
    return makePeakingEq (makePeakingShape (frequencyHz, alphaDivisor, sampleRate), gainDb);
}

BiquadCoeffs makeLowShelf (double frequencyHz, double gainDb, double sampleRate)
{
    // Unlike the other designs, the shelves clamp only the top frequency, not the 10 Hz floor. A
    // frequency of 0 gives w = 0, so sin(w) and s2 are 0.
    const double w = angularFrequency (std::min (frequencyHz, highestDesignFraction * sampleRate), sampleRate);
    const double cosw = std::cos (w);
    const double A = std::pow (10.0, gainDb / 40.0);
    const double s2 = shelfS2 (A, w);

    return normalise ({ A * ((A + 1.0) - (A - 1.0) * cosw + s2),
                        2.0 * A * ((A - 1.0) - (A + 1.0) * cosw),
                        A * ((A + 1.0) - (A - 1.0) * cosw - s2),
                        (A + 1.0) + (A - 1.0) * cosw + s2,
                        -2.0 * ((A - 1.0) + (A + 1.0) * cosw),
                        (A + 1.0) + (A - 1.0) * cosw - s2 });
}

BiquadCoeffs makeHighShelf (double frequencyHz, double gainDb, double sampleRate)
{
    const double w = angularFrequency (std::min (frequencyHz, highestDesignFraction * sampleRate), sampleRate);
    const double cosw = std::cos (w);
    const double A = std::pow (10.0, gainDb / 40.0);
    const double s2 = shelfS2 (A, w);

    // This is the mirror of the low shelf, with the signs of the cosw terms flipped, so the gain
    // applies above the frequency instead of below it.
    return normalise ({ A * ((A + 1.0) + (A - 1.0) * cosw + s2),
                        -2.0 * A * ((A - 1.0) + (A + 1.0) * cosw),
                        A * ((A + 1.0) + (A - 1.0) * cosw - s2),
                        (A + 1.0) - (A - 1.0) * cosw + s2,
                        2.0 * ((A - 1.0) - (A + 1.0) * cosw),
                        (A + 1.0) - (A - 1.0) * cosw - s2 });
}
