/*
 * Reads runs of samples from a power-of-two delay line with linear interpolation, either at one
 * fractional delay or as a gain-weighted sum over early-reflection taps. Each read is written once
 * as a template over the vector width (2, 4 or 8 doubles) and wrapped in a baseline function and,
 * when wide versions are built, AVX2 and AVX-512 functions. The public entry points pick one of
 * these from the VectorInstructions value. Vector loads are used only where the slots needed lie
 * side by side; elsewhere masked scalar reads do the same arithmetic, so every path gives the same
 * values.
 */
#include "engine/DelayLineRuns.h"

#include "engine/VectorMath.h"

#include <cmath>

namespace
{
/** The read at a fractional delay with the slot of the whole delay already found. */
GLOAMSPIRE_ALWAYS_INLINE double readAt (const double* line, int mask, int j, double fraction)
{
    // The earlier slot is masked, so j = 0 pairs with the last slot: with mask 7, line[0] and
    // line[7].
    return (1.0 - fraction) * line[j] + fraction * line[(j - 1) & mask];
}

// Sums are kept for this many samples at once, in vector registers across the taps.
constexpr int samplesPerPass = 16;

template <int lanes>
GLOAMSPIRE_ALWAYS_INLINE void readRunLanes (const double* line, int mask, int start, FractionalDelay delay, double* out, int count)
{
    typedef typename VectorOf<lanes>::Double V;
    const double fraction = delay.fraction;
    const double rest = 1.0 - fraction;
    // Slot of sample 0's whole delay; with start 10, whole 3 and mask 15 it is 7, and sample n
    // uses first + n.
    const int first = (start - delay.whole) & mask;
    int n = 0;

    // Where neither the slots nor the slots before them wrap, they lie side by side.
    if (first >= 1 && first + count - 1 <= mask)
    {
        // Both ends are inside the buffer: first >= 1 lets p + n - 1 exist, and first + count - 1
        // <= mask keeps the last slot from wrapping.
        const double* p = line + first;

        for (; n + lanes <= count; n += lanes)
            storeVector (out + n, rest * loadVector<V> (p + n) + fraction * loadVector<V> (p + n - 1));
    }

    // Finishes the samples left over from the vector loop, or every sample when the run wraps,
    // with the same formula per sample.
    for (; n < count; ++n)
        out[n] = readAt (line, mask, (first + n) & mask, fraction);
}

template <int lanes>
GLOAMSPIRE_ALWAYS_INLINE void sumTapsRunLanes (const double* line, int mask, int start, const TapRead* taps, int tapCount, double* out, int count)
{
    typedef typename VectorOf<lanes>::Double V;
    // Number of vectors that hold one pass of sums; with lanes 4 that is 16 / 4 = 4.
    constexpr auto sums = (std::size_t) (samplesPerPass / lanes);
    int n = 0;

    for (; n + samplesPerPass <= count; n += samplesPerPass)
    {
        V sum[sums];

        for (auto& s : sum)
            s = broadcastVector<V> (0.0);

        for (int t = 0; t < tapCount; ++t)
        {
            const double fraction = taps[t].delay.fraction;
            const double rest = 1.0 - fraction;
            const double gain = taps[t].gain;
            // Found again for each tap and each pass, because every tap reaches back by its own
            // whole delay.
            const int first = (start + n - taps[t].delay.whole) & mask;

            if (first >= 1 && first + samplesPerPass - 1 <= mask)
            {
                const double* p = line + first;

                for (std::size_t i = 0; i < sums; ++i)
                    sum[i] += gain * (rest * loadVector<V> (p + i * lanes) + fraction * loadVector<V> (p + i * lanes - 1));
            }
            else
            {
                // A wrapped tap is read sample by sample into this aligned buffer, then loaded as
                // vectors. Each sum still gains gain * read in tap order, as in the side-by-side
                // branch.
                alignas (64) double reads[samplesPerPass];

                for (int k = 0; k < samplesPerPass; ++k)
                    reads[k] = readAt (line, mask, (first + k) & mask, fraction);

                for (std::size_t i = 0; i < sums; ++i)
                    sum[i] += gain * loadVector<V> (reads + i * lanes);
            }
        }

        for (std::size_t i = 0; i < sums; ++i)
            storeVector (out + n + (int) i * lanes, sum[i]);
    }

    // Fewer than samplesPerPass samples remain; each is summed in scalar code, starting from 0 and
    // adding the taps in order, matching the passes above.
    for (; n < count; ++n)
    {
        double sum = 0.0;

        for (int t = 0; t < tapCount; ++t)
            sum += taps[t].gain * readAt (line, mask, (start + n - taps[t].delay.whole) & mask, taps[t].delay.fraction);

        out[n] = sum;
    }
}

// Baseline width of two doubles.
void readRunBaseline (const double* line, int mask, int start, FractionalDelay delay, double* out, int count)
{
    readRunLanes<2> (line, mask, start, delay, out, count);
}

void sumTapsRunBaseline (const double* line, int mask, int start, const TapRead* taps, int tapCount, double* out, int count)
{
    sumTapsRunLanes<2> (line, mask, start, taps, tapCount, out, count);
}

#if GLOAMSPIRE_HAS_WIDE_VERSIONS
GLOAMSPIRE_TARGET_AVX2
void readRunAvx2 (const double* line, int mask, int start, FractionalDelay delay, double* out, int count)
{
    readRunLanes<4> (line, mask, start, delay, out, count);
}

GLOAMSPIRE_TARGET_AVX2
void sumTapsRunAvx2 (const double* line, int mask, int start, const TapRead* taps, int tapCount, double* out, int count)
{
    sumTapsRunLanes<4> (line, mask, start, taps, tapCount, out, count);
}

GLOAMSPIRE_TARGET_AVX512
void readRunAvx512 (const double* line, int mask, int start, FractionalDelay delay, double* out, int count)
{
    readRunLanes<8> (line, mask, start, delay, out, count);
}

GLOAMSPIRE_TARGET_AVX512
void sumTapsRunAvx512 (const double* line, int mask, int start, const TapRead* taps, int tapCount, double* out, int count)
{
    sumTapsRunLanes<8> (line, mask, start, taps, tapCount, out, count);
}
#endif
} // namespace

// The whole part is the floor and the fraction lies in [0, 1); for example 3.25 gives { 3, 0.25 }.
FractionalDelay splitDelay (double d)
{
    const double whole = std::floor (d);
    return { (int) whole, d - whole };
}

void readRun (const double* line, int mask, int start, FractionalDelay delay, double* out, int count, VectorInstructions instructions)
{
#if GLOAMSPIRE_HAS_WIDE_VERSIONS
    // Wide cases return at once. The baseline case leaves the switch and runs the two-lane version
    // below, which is also the only path when no wide versions are built.
    switch (instructions)
    {
        case VectorInstructions::avx512:
            return readRunAvx512 (line, mask, start, delay, out, count);
        case VectorInstructions::avx2:
            return readRunAvx2 (line, mask, start, delay, out, count);
        case VectorInstructions::baseline:
            break;
    }
#else
    (void) instructions;
#endif

    readRunBaseline (line, mask, start, delay, out, count);
}

void sumTapsRun (const double* line, int mask, int start, const TapRead* taps, int tapCount, double* out, int count, VectorInstructions instructions)
{
#if GLOAMSPIRE_HAS_WIDE_VERSIONS
    // Dispatches the tap sums the same way as readRun.
    switch (instructions)
    {
        case VectorInstructions::avx512:
            return sumTapsRunAvx512 (line, mask, start, taps, tapCount, out, count);
        case VectorInstructions::avx2:
            return sumTapsRunAvx2 (line, mask, start, taps, tapCount, out, count);
        case VectorInstructions::baseline:
            break;
    }
#else
    (void) instructions;
#endif

    sumTapsRunBaseline (line, mask, start, taps, tapCount, out, count);
}
