#include "engine/DelayLineRuns.h"

#include "engine/VectorMath.h"

#include <cmath>

namespace
{
/** The read at a fractional delay with the slot of the whole delay already found. */
GLOAMSPIRE_ALWAYS_INLINE double readAt (const double* line, int mask, int j, double fraction)
{
    return (1.0 - fraction) * line[j] + fraction * line[(j - 1) & mask];
}

// Sums are kept for this many samples at once, in vector registers across the taps.
constexpr int samplesPerPass = 16;
} // namespace

FractionalDelay splitDelay (double d)
{
    const double whole = std::floor (d);
    return { (int) whole, d - whole };
}

GLOAMSPIRE_VECTOR_CLONES
void readRun (const double* line, int mask, int start, FractionalDelay delay, double* out, int count)
{
    const double fraction = delay.fraction;
    const double rest = 1.0 - fraction;
    const int first = (start - delay.whole) & mask;
    int n = 0;

    // Where neither the slots nor the slots before them wrap, they lie side by side.
    if (first >= 1 && first + count - 1 <= mask)
    {
        const double* p = line + first;

        for (; n + 4 <= count; n += 4)
            store4 (out + n, rest * load4 (p + n) + fraction * load4 (p + n - 1));
    }

    for (; n < count; ++n)
        out[n] = readAt (line, mask, (first + n) & mask, fraction);
}

GLOAMSPIRE_VECTOR_CLONES
void sumTapsRun (const double* line, int mask, int start, const TapRead* taps, int tapCount, double* out, int count)
{
    int n = 0;

    for (; n + samplesPerPass <= count; n += samplesPerPass)
    {
        Double4 sum0 = broadcast4 (0.0), sum1 = sum0, sum2 = sum0, sum3 = sum0;

        for (int t = 0; t < tapCount; ++t)
        {
            const double fraction = taps[t].delay.fraction;
            const double rest = 1.0 - fraction;
            const double gain = taps[t].gain;
            const int first = (start + n - taps[t].delay.whole) & mask;

            if (first >= 1 && first + samplesPerPass - 1 <= mask)
            {
                const double* p = line + first;
                sum0 += gain * (rest * load4 (p) + fraction * load4 (p - 1));
                sum1 += gain * (rest * load4 (p + 4) + fraction * load4 (p + 3));
                sum2 += gain * (rest * load4 (p + 8) + fraction * load4 (p + 7));
                sum3 += gain * (rest * load4 (p + 12) + fraction * load4 (p + 11));
            }
            else
            {
                alignas (32) double reads[samplesPerPass];

                for (int k = 0; k < samplesPerPass; ++k)
                    reads[k] = readAt (line, mask, (first + k) & mask, fraction);

                sum0 += gain * load4 (reads);
                sum1 += gain * load4 (reads + 4);
                sum2 += gain * load4 (reads + 8);
                sum3 += gain * load4 (reads + 12);
            }
        }

        store4 (out + n, sum0);
        store4 (out + n + 4, sum1);
        store4 (out + n + 8, sum2);
        store4 (out + n + 12, sum3);
    }

    for (; n < count; ++n)
    {
        double sum = 0.0;

        for (int t = 0; t < tapCount; ++t)
            sum += taps[t].gain * readAt (line, mask, (start + n - taps[t].delay.whole) & mask, taps[t].delay.fraction);

        out[n] = sum;
    }
}
