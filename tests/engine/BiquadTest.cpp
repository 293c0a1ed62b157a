/*
 * Checks the biquad designs and filter state. magnitudeDbAt measures each design at chosen
 * frequencies against its target level. Design frequencies are clamped to between 10 Hz and 0.49
 * times the rate, except that the shelves have no lower limit. BiquadState::process must follow
 * the difference equation. A resonant tail must reach exact zeros without subnormals.
 * onePoleCoefficient must handle a zero rate, its formula, and limits on frequency.
 */
#include "engine/Biquad.h"

#include "FilterResponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
// Passed as the second argument of the low- and high-pass designs; with it, the rows below expect
// 3.0103 dB down at the cutoff.
const double butterworthDivisor = std::sqrt (2.0);

struct ResponseRow
{
    std::string name;
    BiquadCoeffs coeffs;
    double frequencyHz;
    double expectedDb;
};
} // namespace

TEST (BiquadTest, DesignsHaveTheirCookbookResponses)
{
    // A quarter of 48000 Hz is 12000 Hz, the peaking EQ's centre.
    const double quarterRate = rate / 4.0;

    const std::vector<ResponseRow> rows {
        { "low-pass passes DC", makeLowPass (4000.0, butterworthDivisor, rate), 0.0, 0.0 },
        { "low-pass is 3 dB down at its cutoff", makeLowPass (4000.0, butterworthDivisor, rate), 4000.0, -3.0103 },
        { "low-pass stops Nyquist", makeLowPass (4000.0, butterworthDivisor, rate), rate / 2.0, -300.0 },
        { "high-pass stops DC", makeHighPass (250.0, butterworthDivisor, rate), 0.0, -300.0 },
        { "high-pass is 3 dB down at its cutoff", makeHighPass (250.0, butterworthDivisor, rate), 250.0, -3.0103 },
        { "high-pass passes Nyquist", makeHighPass (250.0, butterworthDivisor, rate), rate / 2.0, 0.0 },
        { "band-pass peaks at 0 dB", makeBandPass (7071.0, 2.82, rate), 7071.0, 0.0 },
        { "band-pass stops DC", makeBandPass (7071.0, 2.82, rate), 0.0, -300.0 },
        { "peaking EQ cuts its centre by its gain", makePeakingEq (quarterRate, 1.8, -12.0, rate), quarterRate, -12.0 },
        { "peaking EQ leaves DC alone", makePeakingEq (quarterRate, 1.8, -12.0, rate), 0.0, 0.0 },
        { "low shelf lifts DC by its gain", makeLowShelf (800.0, 4.0, rate), 0.0, 4.0 },
        { "low shelf leaves Nyquist alone", makeLowShelf (800.0, 4.0, rate), rate / 2.0, 0.0 },
        { "low shelf is half way at its corner", makeLowShelf (800.0, 4.0, rate), 800.0, 2.0 },
        { "high shelf cuts Nyquist by its gain", makeHighShelf (800.0, -4.0, rate), rate / 2.0, -4.0 },
        { "high shelf leaves DC alone", makeHighShelf (800.0, -4.0, rate), 0.0, 0.0 },
        { "high shelf is half way at its corner", makeHighShelf (800.0, -4.0, rate), 800.0, -2.0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const double db = magnitudeDbAt (row.coeffs, row.frequencyHz, rate);

        // -300 in a row marks a response zero, which cannot be measured exactly; any level below
        // -200 dB passes.
        if (row.expectedDb <= -300.0)
            EXPECT_LT (db, -200.0);
        else
            EXPECT_NEAR (db, row.expectedDb, 1e-3);
    }
}

TEST (BiquadTest, DesignFrequenciesStayBetween10HzAnd049TimesTheRate)
{
    const auto same = [] (const BiquadCoeffs& a, const BiquadCoeffs& b)
    {
        return a.b0 == b.b0 && a.b1 == b.b1 && a.b2 == b.b2 && a.a1 == b.a1 && a.a2 == b.a2;
    };
    // 0.49 × 48000 = 23520 Hz, the highest design frequency.
    const double highest = 0.49 * rate;

    // 30000 Hz and 1e9 Hz give the same coefficients as 23520 Hz; 2 Hz, 0 Hz and -5 Hz give the
    // same as 10 Hz.
    EXPECT_TRUE (same (makeLowPass (30000.0, butterworthDivisor, rate), makeLowPass (highest, butterworthDivisor, rate)));
    EXPECT_TRUE (same (makeHighPass (2.0, butterworthDivisor, rate), makeHighPass (10.0, butterworthDivisor, rate)));
    EXPECT_TRUE (same (makeBandPass (0.0, 2.82, rate), makeBandPass (10.0, 2.82, rate)));
    EXPECT_TRUE (same (makePeakingEq (-5.0, 1.8, -6.0, rate), makePeakingEq (10.0, 1.8, -6.0, rate)));
    EXPECT_TRUE (same (makePeakingEq (1e9, 1.8, -6.0, rate), makePeakingEq (highest, 1.8, -6.0, rate)));
    EXPECT_TRUE (same (makeLowShelf (40000.0, 3.0, rate), makeLowShelf (highest, 3.0, rate)));
    EXPECT_TRUE (same (makeHighShelf (40000.0, 3.0, rate), makeHighShelf (highest, 3.0, rate)));

    // The shelves have no lower limit.
    EXPECT_FALSE (same (makeLowShelf (5.0, 3.0, rate), makeLowShelf (10.0, 3.0, rate)));
    EXPECT_FALSE (same (makeHighShelf (5.0, 3.0, rate), makeHighShelf (10.0, 3.0, rate)));
}

TEST (BiquadTest, ProcessRunsTheDifferenceEquation)
{
    const BiquadCoeffs c = makePeakingEq (3000.0, 1.8, 6.0, rate);
    BiquadState state;
    // The reference history the expected values are computed from, kept apart from the state under
    // test.
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

    for (int n = 0; n < 2000; ++n)
    {
        // A sine with an extra impulse at sample 0, so the start is exercised.
        const double x = std::sin (n * 0.37) + (n == 0 ? 1.0 : 0.0);
        // The feedback terms are subtracted, with a0 taken as 1.
        const double expected = c.b0 * x + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - c.a2 * y2;
        const double y = state.process (x, c);
        ASSERT_NEAR (y, expected, 1e-12) << "sample " << n;
        x2 = x1;
        x1 = x;
        y2 = y1;
        // The history takes the expected value, not the state's output, so an error in process
        // cannot feed back into the reference.
        y1 = expected;
    }
}

TEST (BiquadTest, DecayingTailEndsInExactZeros)
{
    // A resonant design rings long; its tail must end in zeros, never pass through subnormals.
    const BiquadCoeffs c = makeBandPass (1000.0, 20.0, rate);
    BiquadState state;
    double y = state.process (1.0, c);
    int samples = 1;

    // Continues until the output and both state values z1 and z2 are exactly zero; no value on the
    // way may be subnormal.
    while ((y != 0.0 || state.z1 != 0.0 || state.z2 != 0.0) && samples < 10000000)
    {
        y = state.process (0.0, c);
        ++samples;
        ASSERT_NE (std::fpclassify (y), FP_SUBNORMAL);
        ASSERT_NE (std::fpclassify (state.z1), FP_SUBNORMAL);
        ASSERT_NE (std::fpclassify (state.z2), FP_SUBNORMAL);
    }

    // Reaching 10,000,000 samples means the tail never reached zero, and the test fails.
    ASSERT_LT (samples, 10000000);

    for (int n = 0; n < 100; ++n)
        EXPECT_EQ (state.process (0.0, c), 0.0);

    EXPECT_EQ (state.z1, 0.0);
    EXPECT_EQ (state.z2, 0.0);
}

TEST (BiquadTest, OnePoleCoefficient)
{
    const double pi = 3.141592653589793;
    double coeff = 0.5;

    onePoleCoefficient (coeff, 250.0, 0.0);
    // A rate of 0 gives a coefficient of 0; the 0.5 it held before is overwritten.
    EXPECT_EQ (coeff, 0.0);

    onePoleCoefficient (coeff, 250.0, 48000.0);
    // 1 - exp(-2π × 250 / 48000) = 1 - exp(-0.0327), which is about 0.0322.
    EXPECT_DOUBLE_EQ (coeff, 1.0 - std::exp (-2.0 * pi * 250.0 / 48000.0));

    double atOneHz = 0.0;
    // Below 1 Hz the coefficient is the same as at 1 Hz.
    onePoleCoefficient (coeff, 0.5, 48000.0);
    onePoleCoefficient (atOneHz, 1.0, 48000.0);
    EXPECT_EQ (coeff, atOneHz);

    double atLimit = 0.0;
    onePoleCoefficient (coeff, 100000.0, 48000.0);
    // Frequencies above 0.49 × rate give the coefficient of 23520 Hz, which stays below 1.
    onePoleCoefficient (atLimit, 0.49 * 48000.0, 48000.0);
    EXPECT_EQ (coeff, atLimit);
    EXPECT_LT (coeff, 1.0);
}
