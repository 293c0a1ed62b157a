#pragma once

#include <cstdint>
#include <random>

// Draws from a fixed-seed std::mt19937 (or any generator of 32-bit outputs) that give the same
// numbers on every platform and standard library, which the library's own distributions do not
// promise. Used by the early reflections and the delay networks' modulation, only while the
// engine is prepared.

/** A double in [0, 1) from two consecutive outputs: the upper 21 bits of the first become the low
    bits and the second all upper 32 bits of a 53-bit integer, divided by 2^53 (exact). */
template <typename Generator = std::mt19937>
double uniformUnit (Generator& generator)
{
    const std::uint32_t first = (std::uint32_t) generator();
    const std::uint32_t second = (std::uint32_t) generator();
    constexpr double twoTo21 = 2097152.0;
    constexpr double twoTo53 = 9007199254740992.0;

    return ((double) second * twoTo21 + (double) (first >> 11)) / twoTo53;
}

/** An integer in 0..n-1 for 1 <= n <= 16 by multiplying one output by n and keeping the upper 32
    bits, redrawing while the low 32 bits fall into the biased zone. A count below 1 acts as 1. */
template <typename Generator = std::mt19937>
int uniformIndex (Generator& generator, int n)
{
    const std::uint64_t range = n < 1 ? 1u : (std::uint64_t) n;
    std::uint64_t product = range * (std::uint32_t) generator();
    std::uint32_t low = (std::uint32_t) product;

    if (low < range)
    {
        const std::uint32_t threshold = (std::uint32_t) ((std::uint64_t (1) << 32) - range) % (std::uint32_t) range;

        while (low < threshold)
        {
            product = range * (std::uint32_t) generator();
            low = (std::uint32_t) product;
        }
    }

    return (int) (product >> 32);
}
