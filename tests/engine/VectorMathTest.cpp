#include "engine/VectorMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
constexpr double twoPi = 6.283185307179586;

/** How far a is from the library's sine of x, in units in the last place of the library's value. */
double ulpsFromLibrary (double a, double x)
{
    const double expected = std::sin (x);

    if (a == expected)
        return 0.0;

    const double unit = std::nextafter (std::abs (expected), INFINITY) - std::abs (expected);
    return std::abs (a - expected) / unit;
}

/** Phases all over [0, 2 pi), and the doubles right next to the multiples of pi/2, where the
    reduction must keep every bit. */
std::vector<double> testPhases()
{
    std::vector<double> phases;
    std::mt19937_64 generator (1u);

    for (int i = 0; i < 200000; ++i)
        phases.push_back ((double) (generator() >> 11) * 0x1p-53 * twoPi);

    for (int quarter = 0; quarter <= 4; ++quarter)
    {
        double above = quarter * (twoPi / 4.0), below = above;

        for (int step = 0; step < 200; ++step)
        {
            if (above < twoPi)
                phases.push_back (above);

            if (below >= 0.0)
                phases.push_back (below);

            above = std::nextafter (above, 10.0);
            below = std::nextafter (below, -1.0);
        }
    }

    return phases;
}

template <int lanes>
void expectWithinOneUnitOfTheLibrary (bool slowlyMoving)
{
    typedef typename VectorOf<lanes>::Double V;
    const auto phases = testPhases();
    double worst = 0.0;
    std::size_t same = 0, total = 0;

    for (std::size_t i = 0; i + 2 * lanes <= phases.size(); i += 2 * lanes)
    {
        // Two vectors at once, as the delay networks use it; slowly moving lanes share a
        // quadrant, the others mix all four.
        V x[2];

        for (int v = 0; v < 2; ++v)
            for (int m = 0; m < lanes; ++m)
                x[v][m] = slowlyMoving ? std::fmod (phases[i] + 1e-4 * (v * lanes + m), twoPi) : phases[i + (std::size_t) (v * lanes + m)];

        V sines[2] = { x[0], x[1] };
        sinesOfPhases (sines);

        for (int v = 0; v < 2; ++v)
        {
            for (int m = 0; m < lanes; ++m)
            {
                const double apart = ulpsFromLibrary (sines[v][m], x[v][m]);
                worst = std::max (worst, apart);
                same += apart == 0.0;
                ++total;
            }
        }
    }

    EXPECT_LE (worst, 1.0);
    // Mostly the very same double as the library's.
    EXPECT_GT ((double) same / (double) total, 0.9);
}
} // namespace

TEST (VectorMathTest, SineIsWithinOneUnitOfTheLibrarysOnEveryPhase)
{
    expectWithinOneUnitOfTheLibrary<2> (false);
    expectWithinOneUnitOfTheLibrary<4> (false);
    expectWithinOneUnitOfTheLibrary<8> (false);
    expectWithinOneUnitOfTheLibrary<4> (true);
    expectWithinOneUnitOfTheLibrary<8> (true);
}

TEST (VectorMathTest, SineKeepsExactValuesAndSigns)
{
    typedef VectorOf<4>::Double V;
    V x[1] = { V { 0.0, twoPi / 4.0, std::nextafter (twoPi, 0.0), 3.141592653589793 } };
    sinesOfPhases (x);

    EXPECT_EQ (x[0][0], 0.0);
    EXPECT_EQ (x[0][1], 1.0);
    // Just below 2 pi and at the double nearest pi the sines are tiny, with every bit still right.
    EXPECT_EQ (x[0][2], std::sin (std::nextafter (twoPi, 0.0)));
    EXPECT_LT (x[0][2], 0.0);
    EXPECT_EQ (x[0][3], std::sin (3.141592653589793));
    EXPECT_GT (x[0][3], 0.0);
}

TEST (VectorMathTest, FlushSetsSmallLanesToExactZero)
{
    typedef VectorOf<4>::Double V;
    const V x { 1e-21, -1e-21, 1e-19, std::nan ("") };
    const V flushed = flushBelowVector (x, 1e-20);

    EXPECT_EQ (flushed[0], 0.0);
    EXPECT_EQ (flushed[1], 0.0);
    EXPECT_EQ (flushed[2], 1e-19);
    EXPECT_TRUE (std::isnan (flushed[3]));
}
