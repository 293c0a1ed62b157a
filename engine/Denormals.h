#pragma once

#include <cmath>

/** Flush levels that keep decaying tails out of the subnormal range. Filters, allpasses, line
    writes and outputs set anything smaller than signalFlushLevel to zero; the delay networks use
    the coarser networkFlushLevel because their lines also carry a tiny bias. */
constexpr double signalFlushLevel = 1e-20;
constexpr double networkFlushLevel = 1e-15;

/** x, or exactly 0 when its magnitude is below level. */
inline double flushBelow (double x, double level)
{
    return std::abs (x) < level ? 0.0 : x;
}
