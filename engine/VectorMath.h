#pragma once

#include "engine/VectorInstructions.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Vector arithmetic for the engine's own source files (never include this from a public header:
// a function that takes or returns a wide vector has another calling convention under each
// instruction set).
//
// Vectors of doubles (and of 64-bit integers of the same shape) handled as one value. The compiler
// maps them onto the target's vector registers: SSE2 registers in the baseline build, AVX or
// AVX-512 registers where a function is compiled for those. Arithmetic on them is the same IEEE
// arithmetic, lane by lane, as on plain doubles, so results are bit for bit those of scalar code.
template <int lanes>
struct VectorOf
{
    typedef double Double __attribute__ ((vector_size (lanes * sizeof (double))));
    typedef std::int64_t Int __attribute__ ((vector_size (lanes * sizeof (double))));
    typedef std::uint64_t UInt __attribute__ ((vector_size (lanes * sizeof (double))));
};

// Helpers that must be inlined into the function calling them, so that they are compiled for
// that function's target.
#define GLOAMSPIRE_ALWAYS_INLINE inline __attribute__ ((always_inline))

/** Whether any lane of a comparison result is set: the halves are folded onto one another down
    to one lane. */
template <typename Int>
GLOAMSPIRE_ALWAYS_INLINE bool anyLane (Int mask)
{
    constexpr int lanes = (int) (sizeof (Int) / sizeof (std::int64_t));

    if constexpr (lanes == 8)
    {
        const auto half = __builtin_shufflevector (mask, mask, 0, 1, 2, 3) | __builtin_shufflevector (mask, mask, 4, 5, 6, 7);
        const auto quarter = __builtin_shufflevector (half, half, 0, 1) | __builtin_shufflevector (half, half, 2, 3);
        return (quarter[0] | quarter[1]) != 0;
    }
    else if constexpr (lanes == 4)
    {
        const auto half = __builtin_shufflevector (mask, mask, 0, 1) | __builtin_shufflevector (mask, mask, 2, 3);
        return (half[0] | half[1]) != 0;
    }
    else
    {
        std::int64_t any = 0;

        for (int i = 0; i < lanes; ++i)
            any |= mask[i];

        return any != 0;
    }
}

template <typename V>
GLOAMSPIRE_ALWAYS_INLINE V loadVector (const double* p)
{
    V v;
    std::memcpy (&v, p, sizeof (v));
    return v;
}

template <typename V>
GLOAMSPIRE_ALWAYS_INLINE void storeVector (double* p, V v)
{
    std::memcpy (p, &v, sizeof (v));
}

template <typename V>
GLOAMSPIRE_ALWAYS_INLINE V broadcastVector (double x)
{
    V v;

    for (int i = 0; i < (int) (sizeof (V) / sizeof (double)); ++i)
        v[i] = x;

    return v;
}

/** x, or exactly 0 in the lanes whose magnitude is below level (NaN stays NaN). */
template <typename V>
GLOAMSPIRE_ALWAYS_INLINE V flushBelowVector (V x, double level)
{
    typedef decltype (x < x) Int;
    const V magnitude = (V) ((Int) x & INT64_MAX);
    return magnitude < level ? broadcastVector<V> (0.0) : x;
}

/** sin of every lane of count vectors, in place, for phases 0 <= x < 2 pi, each within one unit
    in the last place of the exact value (a vector replacement for std::sin, which it may differ
    from in the last bit). Several vectors at once keep the processor busy while each waits for
    its own long chain of arithmetic.

    The phase is reduced by the nearest multiple k of pi/2, against pi/2 split into three 33-bit
    parts whose products with k are exact and a fourth, rounded part (about 150 bits of pi/2 in
    all), so the remainder r, kept as the sum of two doubles, is right even for phases next to a
    multiple of pi. sin(r) and cos(r) come from their Taylor series to degree 17 and 18, whose
    truncation errors on |r| <= pi/4 stay below 1e-19 relative; the quadrant k picks one of them
    and its sign. Where every lane lies in quadrants of the same parity, as for slowly moving
    phases, only the one series needed is summed. */
template <typename V, std::size_t count>
GLOAMSPIRE_ALWAYS_INLINE void sinesOfPhases (V (&x)[count])
{
    typedef decltype (x[0] < x[0]) Int;
    typedef typename VectorOf<(int) (sizeof (V) / sizeof (double))>::UInt UInt;

    // 1.5 * 2^52: adding it rounds to a whole number, which then sits in the low bits.
    constexpr double roundingShifter = 0x1.8p52;
    constexpr double twoOverPi = 0x1.45f306dc9c883p-1;

    constexpr double halfPi1 = 0x1.921fb54400000p+0;
    constexpr double halfPi2 = 0x1.0b4611a600000p-34;
    constexpr double halfPi3 = 0x1.3198a2e000000p-69;
    constexpr double halfPi3Tail = 0x1.b839a252049c1p-104;

    Int quadrant[count];
    V y0[count], y1[count], z[count];

    for (std::size_t i = 0; i < count; ++i)
    {
        const V shifted = x[i] * twoOverPi + roundingShifter;
        quadrant[i] = (Int) shifted;
        const V k = shifted - roundingShifter;

        // x - k * pi/2 as y0 + y1: a - b exactly as s + e (Knuth's two-sum), then the small parts.
        const V a = x[i] - k * halfPi1;
        const V b = k * halfPi2;
        const V s = a - b;
        const V bVirtual = s - a;
        const V e = (a - (s - bVirtual)) + (-b - bVirtual);
        const V low = (e - k * halfPi3) - k * halfPi3Tail;
        y0[i] = s + low;
        y1[i] = (s - y0[i]) + low;
        z[i] = y0[i] * y0[i];
    }

    // Whether no lane, or every lane, is in an odd quadrant.
    Int anyOdd = quadrant[0] & 1, allOdd = anyOdd;

    for (std::size_t i = 1; i < count; ++i)
    {
        anyOdd |= quadrant[i] & 1;
        allOdd &= quadrant[i] & 1;
    }

    const bool oddLanesSeen = anyLane (anyOdd);
    const bool evenLanesSeen = anyLane (allOdd ^ 1);

    // sin(y0 + y1) = y0 + y0^3 * S(z) + y1 * (1 - z / 2) to within the rounding.
    auto sine = [&] (std::size_t i)
    {
        constexpr double s1 = -1.0 / 6.0;
        constexpr double s2 = 1.0 / 120.0;
        constexpr double s3 = -1.0 / 5040.0;
        constexpr double s4 = 1.0 / 362880.0;
        constexpr double s5 = -1.0 / 39916800.0;
        constexpr double s6 = 1.0 / 6227020800.0;
        constexpr double s7 = -1.0 / 1307674368000.0;
        constexpr double s8 = 1.0 / 355687428096000.0;
        const V zi = z[i];
        const V tail = s2 + zi * (s3 + zi * (s4 + zi * (s5 + zi * (s6 + zi * (s7 + zi * s8)))));
        const V v = zi * y0[i];
        return y0[i] - ((zi * (0.5 * y1[i] - v * tail) - y1[i]) - v * s1);
    };

    // cos(y0 + y1) = 1 - z / 2 + z^2 * C(z) - y0 * y1, with the rounding of 1 - z / 2 put back.
    auto cosine = [&] (std::size_t i)
    {
        constexpr double c1 = 1.0 / 24.0;
        constexpr double c2 = -1.0 / 720.0;
        constexpr double c3 = 1.0 / 40320.0;
        constexpr double c4 = -1.0 / 3628800.0;
        constexpr double c5 = 1.0 / 479001600.0;
        constexpr double c6 = -1.0 / 87178291200.0;
        constexpr double c7 = 1.0 / 20922789888000.0;
        constexpr double c8 = -1.0 / 6402373705728000.0;
        const V zi = z[i];
        const V tail = zi * (c1 + zi * (c2 + zi * (c3 + zi * (c4 + zi * (c5 + zi * (c6 + zi * (c7 + zi * c8)))))));
        const V halfZ = 0.5 * zi;
        const V oneMinusHalfZ = 1.0 - halfZ;
        return oneMinusHalfZ + (((1.0 - oneMinusHalfZ) - halfZ) + (zi * tail - y0[i] * y1[i]));
    };

    // Quadrants 1 and 3 take the cosine, 2 and 3 the negated value.
    if (! oddLanesSeen)
    {
        for (std::size_t i = 0; i < count; ++i)
            x[i] = sine (i);
    }
    else if (! evenLanesSeen)
    {
        for (std::size_t i = 0; i < count; ++i)
            x[i] = cosine (i);
    }
    else
    {
        for (std::size_t i = 0; i < count; ++i)
            x[i] = (quadrant[i] & 1) != 0 ? cosine (i) : sine (i);
    }

    for (std::size_t i = 0; i < count; ++i)
        x[i] = (V) ((UInt) x[i] ^ ((UInt) (quadrant[i] & 2) << 62));
}

/** sin of every lane of one vector; see sinesOfPhases. */
template <typename V>
GLOAMSPIRE_ALWAYS_INLINE V sineOfPhase (V x)
{
    V one[1] = { x };
    sinesOfPhases (one);
    return one[0];
}
