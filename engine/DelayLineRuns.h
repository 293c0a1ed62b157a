#pragma once

#include "engine/VectorInstructions.h"

/** A read between two samples of a delay line: the whole delay in samples and the fraction
    towards one sample more. */
struct FractionalDelay
{
    int whole = 0;
    double fraction = 0.0;
};

/** One early-reflection tap as read at one size: its delay and its signed gain. */
struct TapRead
{
    FractionalDelay delay;
    double gain = 0.0;
};

/** The delay for d >= 0 samples: its whole part and the rest. */
FractionalDelay splitDelay (double d);

// Reads of a whole run of samples from a power-of-two delay line that the run has already been
// written into: sample n of the run was written at (start + n) & mask, and its reads are taken
// relative to that position. Each value is the one the sample-by-sample read gives, bit for bit:
// (1 - f) * line[j] + f * line[j - 1] with j the position of the whole delay, and tap sums added
// in tap order starting from 0. Called on the audio thread; no allocation. Every version of the
// vector code gives the same values; the processor must run the one asked for.

/** out[n] = the read of sample n at delay, for n < count. */
void readRun (const double* line, int mask, int start, FractionalDelay delay, double* out, int count, VectorInstructions instructions = fastestVectorInstructions());

/** out[n] = the sum over the taps, in order, of gain times the read of sample n at the tap's
    delay, for n < count. */
void sumTapsRun (const double* line, int mask, int start, const TapRead* taps, int tapCount, double* out, int count, VectorInstructions instructions = fastestVectorInstructions());
