#pragma once

#include <climits>
#include <cmath>
#include <cstddef>

/** Rounds halves away from zero and takes the result as an int. A value that is not a number
    gives 0, and values outside the int range (only an absurd sample rate or delay scale could
    produce them) saturate instead of overflowing. */
inline int roundToInt (double x)
{
    const double rounded = std::round (x);

    if (std::isnan (rounded))
        return 0;

    if (rounded >= (double) INT_MAX)
        return INT_MAX;

    if (rounded <= (double) INT_MIN)
        return INT_MIN;

    return (int) rounded;
}

/** The power-of-two length of a delay line: starts at startLength and doubles while it is smaller
    than neededLength, so every position can wrap with a mask of length - 1. The doubling stops at
    2^40 values, which no allocation can satisfy, so an absurd need fails in the allocation
    instead of looping forever. */
inline std::size_t powerOfTwoLength (std::size_t startLength, double neededLength)
{
    constexpr std::size_t largestLength = std::size_t (1) << 40;
    std::size_t length = startLength;

    while ((double) length < neededLength && length < largestLength)
        length *= 2;

    return length;
}
