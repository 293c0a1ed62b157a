#pragma once

#include <cstdint>
#include <cstring>

// Four doubles (or four 64-bit integers) handled as one value. The compiler maps them onto the
// target's vector registers: two SSE2 registers in the baseline build, one AVX register where a
// function is compiled for AVX2. Arithmetic on them is the same IEEE arithmetic, lane by lane, as
// on plain doubles, so results are bit for bit those of the scalar code.
typedef double Double4 __attribute__ ((vector_size (32)));
typedef std::int64_t Int4 __attribute__ ((vector_size (32)));
typedef std::uint64_t UInt4 __attribute__ ((vector_size (32)));

// Helpers that must be inlined into the function calling them, so that they are compiled for
// that function's target.
#define GLOAMSPIRE_ALWAYS_INLINE inline __attribute__ ((always_inline))

// The functions that run the wet path's vector work are compiled twice, for AVX2 and for the
// baseline x86-64, and the faster version the processor has is picked when the library loads.
// AVX2 brings no fused multiply-add, so the arithmetic stays what it is in the baseline build.
#if defined(__x86_64__) && defined(__GNUC__) && defined(__ELF__) && ! defined(__SANITIZE_ADDRESS__)
#define GLOAMSPIRE_VECTOR_CLONES __attribute__ ((target_clones ("avx2", "default")))
#else
#define GLOAMSPIRE_VECTOR_CLONES
#endif

GLOAMSPIRE_ALWAYS_INLINE Double4 load4 (const double* p)
{
    Double4 v;
    std::memcpy (&v, p, sizeof (v));
    return v;
}

GLOAMSPIRE_ALWAYS_INLINE void store4 (double* p, Double4 v)
{
    std::memcpy (p, &v, sizeof (v));
}

GLOAMSPIRE_ALWAYS_INLINE Double4 broadcast4 (double x)
{
    return Double4 { x, x, x, x };
}

/** x, or exactly 0 in the lanes whose magnitude is below level (NaN stays NaN). */
GLOAMSPIRE_ALWAYS_INLINE Double4 flushBelow4 (Double4 x, double level)
{
    const Double4 magnitude = (Double4) ((Int4) x & INT64_MAX);
    return magnitude < level ? broadcast4 (0.0) : x;
}

/** sin of every lane, for phases 0 <= x < 2 pi, within about half a unit in the last place (a
    vector replacement for std::sin, which may differ from it in the last bit).

    The phase is reduced by the nearest multiple k of pi/2, against pi/2 split into three 33-bit
    parts whose products with k are exact and a fourth, rounded part (about 150 bits of pi/2 in
    all), so the remainder r, kept as the sum of two doubles, is right even for phases next to a
    multiple of pi. sin(r) and cos(r) come from their Taylor series to degree 17 and 18, whose
    truncation errors on |r| <= pi/4 stay below 1e-19 relative; the quadrant k picks one of them
    and its sign. */
GLOAMSPIRE_ALWAYS_INLINE Double4 sineOfPhase (Double4 x)
{
    // 1.5 * 2^52: adding it rounds to a whole number, which then sits in the low bits.
    constexpr double roundingShifter = 0x1.8p52;
    constexpr double twoOverPi = 0x1.45f306dc9c883p-1;

    constexpr double halfPi1 = 0x1.921fb54400000p+0;
    constexpr double halfPi2 = 0x1.0b4611a600000p-34;
    constexpr double halfPi3 = 0x1.3198a2e000000p-69;
    constexpr double halfPi3Tail = 0x1.b839a252049c1p-104;

    const Double4 shifted = x * twoOverPi + roundingShifter;
    const Int4 quadrant = (Int4) shifted;
    const Double4 k = shifted - roundingShifter;

    // x - k * pi/2 as y0 + y1: a - b exactly as s + e (Knuth's two-sum), then the small parts.
    const Double4 a = x - k * halfPi1;
    const Double4 b = k * halfPi2;
    const Double4 s = a - b;
    const Double4 bVirtual = s - a;
    const Double4 e = (a - (s - bVirtual)) + (-b - bVirtual);
    const Double4 low = (e - k * halfPi3) - k * halfPi3Tail;
    const Double4 y0 = s + low;
    const Double4 y1 = (s - y0) + low;

    const Double4 z = y0 * y0;

    // sin(y0 + y1) = y0 + y0^3 * S(z) + y1 * (1 - z / 2) to within the rounding.
    constexpr double s1 = -1.0 / 6.0;
    constexpr double s2 = 1.0 / 120.0;
    constexpr double s3 = -1.0 / 5040.0;
    constexpr double s4 = 1.0 / 362880.0;
    constexpr double s5 = -1.0 / 39916800.0;
    constexpr double s6 = 1.0 / 6227020800.0;
    constexpr double s7 = -1.0 / 1307674368000.0;
    constexpr double s8 = 1.0 / 355687428096000.0;
    const Double4 sinTail = s2 + z * (s3 + z * (s4 + z * (s5 + z * (s6 + z * (s7 + z * s8)))));
    const Double4 v = z * y0;
    const Double4 sine = y0 - ((z * (0.5 * y1 - v * sinTail) - y1) - v * s1);

    // cos(y0 + y1) = 1 - z / 2 + z^2 * C(z) - y0 * y1, with the rounding of 1 - z / 2 put back.
    constexpr double c1 = 1.0 / 24.0;
    constexpr double c2 = -1.0 / 720.0;
    constexpr double c3 = 1.0 / 40320.0;
    constexpr double c4 = -1.0 / 3628800.0;
    constexpr double c5 = 1.0 / 479001600.0;
    constexpr double c6 = -1.0 / 87178291200.0;
    constexpr double c7 = 1.0 / 20922789888000.0;
    constexpr double c8 = -1.0 / 6402373705728000.0;
    const Double4 cosTail = z * (c1 + z * (c2 + z * (c3 + z * (c4 + z * (c5 + z * (c6 + z * (c7 + z * c8)))))));
    const Double4 halfZ = 0.5 * z;
    const Double4 oneMinusHalfZ = 1.0 - halfZ;
    const Double4 cosine = oneMinusHalfZ + (((1.0 - oneMinusHalfZ) - halfZ) + (z * cosTail - y0 * y1));

    // Quadrants 1 and 3 take the cosine, 2 and 3 the negated value.
    const Double4 picked = (quadrant & 1) != 0 ? cosine : sine;
    return (Double4) ((UInt4) picked ^ ((UInt4) (quadrant & 2) << 62));
}
