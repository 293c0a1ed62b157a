#pragma once

#include "engine/VectorInstructions.h"

#include <array>
#include <cstdint>
#include <vector>

constexpr int fdnLineCount = 16;

/** Nominal delays of the sixteen lines in samples at 48 kHz: mutually prime, so the echoes of the
    lines never pile up on one another. */
inline constexpr std::array<int, fdnLineCount> fdnBaseDelays { 1399, 1511, 1637, 1777, 1913, 2081, 2251, 2447, 2647, 2879, 3109, 3373, 3659, 3967, 4297, 4657 };

/** Line k is fed back from element fdnFeedbackPermutation[k] of the Hadamard mix, multiplied by
    fdnFeedbackSigns[k]. */
inline constexpr std::array<std::int64_t, fdnLineCount> fdnFeedbackPermutation { 5, 12, 3, 9, 14, 0, 7, 10, 2, 15, 8, 1, 11, 6, 13, 4 };
inline constexpr std::array<double, fdnLineCount> fdnFeedbackSigns { 1, -1, 1, 1, -1, 1, -1, -1, 1, -1, 1, -1, -1, 1, 1, -1 };

/** Signs of the odd lines 1, 3, ..., 15 in the right output. The left output takes the even lines
    0, 2, ..., 14 with the first eight entries of fdnFeedbackSigns. */
inline constexpr std::array<double, fdnLineCount / 2> fdnRightOutputSigns { 1, 1, -1, 1, -1, -1, 1, -1 };

/** The shape handed to a network: three band reverb times, the two crossovers between the bands,
    the modulation depth and the factor on the base delays. */
struct FdnShape
{
    double rtLow = 0.0; // seconds, below crossoverLowHz
    double rtMid = 0.0; // seconds, between the crossovers
    double rtHigh = 0.0; // seconds, above crossoverHighHz
    double crossoverLowHz = 0.0;
    double crossoverHighHz = 0.0;
    double modDepthMs = 0.0; // peak delay modulation
    double delayScale = 0.0; // factor on fdnBaseDelays
};

/** The delay memory of one line of a FeedbackDelayNetwork: a circular buffer of power-of-two
    length, read with the mask and written at writeIndex once per sample. */
struct FdnLine
{
    std::vector<double> buffer;
    int mask = 0; // buffer length - 1
    int writeIndex = 0; // the slot the next sample writes
};

/** One scene's late reverberation: sixteen modulated delay lines whose outputs decay in three
    bands and return through a scaled Hadamard mix with a fixed permutation and signs. One mono
    sample in, a stereo pair out; the even lines make the left output, the odd lines the right.

    ReverbEngine owns one per scene. prepare runs off the audio thread; setShape, clear and
    processSample run on the audio thread and never allocate.

    Line k is lines[k] together with entry k of each per-line array below (delaySamples[k] ...
    rateHz[k]). The arithmetic values are kept field by field across the lines so that the
    per-sample work runs over all sixteen lines together, in vector lanes, each lane doing exactly
    the arithmetic of one line. The one exception is the modulation's sine, a vector version that
    may differ from std::sin in the last bit (it is within one unit in the last place of it). */
struct FeedbackDelayNetwork
{
    double sampleRate = 48000.0;

    double rtLow = 2.0;
    double rtMid = 2.0;
    double rtHigh = 1.2;
    double crossoverLowHz = 250.0;
    double crossoverHighHz = 4000.0;
    double modDepthMs = 0.3;
    double delayScale = 1.0;

    std::array<FdnLine, fdnLineCount> lines;

    std::array<int, fdnLineCount> delaySamples {}; // nominal delay in samples, at least 4
    std::array<double, fdnLineCount> gainLow {}; // per-pass gains of the three bands, 0 to 0.9999
    std::array<double, fdnLineCount> gainMid {};
    std::array<double, fdnLineCount> gainHigh {};
    std::array<double, fdnLineCount> lowCoeff {}; // one-pole low-pass at crossoverLowHz
    std::array<double, fdnLineCount> lowState {};
    std::array<double, fdnLineCount> highCoeff {}; // one-pole low-pass at crossoverHighHz
    std::array<double, fdnLineCount> highState {};
    std::array<double, fdnLineCount> phase {}; // modulation phase in radians, 0 <= phase < 2 pi
    std::array<double, fdnLineCount> phaseIncrement {}; // per sample
    std::array<double, fdnLineCount> rateHz {}; // modulation rate

    /** Modulation rates and start phases from the seed, zeroed buffers sized for delay scales up
      to 2 and depths up to 10 ms, then delays and gains. A rate that is not a positive number
      acts as 48000. Allocates. */
    void prepare (double newSampleRate, int seed);

    /** Takes a new shape: the delays are recomputed only when the delay scale changes, the gains
      always. */
    void setShape (const FdnShape& shape);

    /** Nominal delays from fdnBaseDelays, the sample rate and the delay scale (at least 0.1). */
    void updateDelays();

    /** Crossover coefficients and the three band gains of every line. */
    void updateGains();

    /** Silences the lines and the band filters; the modulation runs on where it was. */
    void clear();

    /** One input sample through the network, giving the left and right outputs. */
    void processSample (double input, double& outL, double& outR);

    /** count input samples through the network, one after the other: the same as count calls of
      processSample. */
    void processBlock (const double* input, double* outL, double* outR, int count);

    /** processBlock with a given version of the vector code, which the processor must run (see
      fastestVectorInstructions); every version gives the same results. */
    void processBlockWith (VectorInstructions instructions, const double* input, double* outL, double* outR, int count);

    /** The per-pass gain that makes a band of a line with the given delay fall by 60 dB in rt
      seconds (at least 0.001 s), limited to 0..0.9999. */
    double decayGainForRt (double rt, int lineDelaySamples) const;

    /** In-place 16-point Hadamard transform in natural order, scaled by 0.25 (orthonormal). */
    static void hadamard16 (double* v);
};
