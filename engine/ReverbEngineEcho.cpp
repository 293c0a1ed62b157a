#include "engine/ReverbEngine.h"

#include "engine/Denormals.h"
#include "engine/LineSizing.h"

#include <algorithm>
#include <cmath>

namespace
{
// The echo time runs from 0.8 to 1.25 (0.8 * 1.5625) times the scene's base time over the size
// range; the right tap is 7.5 % longer than the left.
constexpr double echoShortestFactor = 0.8;
constexpr double echoSizeFactorRange = 1.5625;
constexpr double echoRightStretch = 1.075;

// ECHO sets the feedback from 0.15 to 0.6 and the input gain from 0 to 0.5 (by its square).
constexpr double echoLeastFeedback = 0.15;
constexpr double echoFeedbackRange = 0.45;
constexpr double echoLargestInput = 0.5;

/** One side's tap delay with its crossfade. */
struct EchoTap
{
    const std::vector<double>& line;
    int& delay;
    int& fadeFrom;
    int& fadeTo;
    int& fadeRemaining;
    int& fadeLength;

    /** The tap at the write position w0 (read before the line is written): a whole-sample read,
      or during a crossfade the blend of the old and the new delay. A wanted delay that differs
      from the current one starts a crossfade, but only once the previous one has ended. */
    double read (int w0, int mask, int wantedDelay, int fadeSamples)
    {
        if (fadeRemaining == 0 && wantedDelay != delay)
        {
            fadeFrom = delay;
            fadeTo = wantedDelay;
            fadeLength = fadeSamples;
            fadeRemaining = fadeSamples;
        }

        if (fadeRemaining > 0)
        {
            const double w = (double) (fadeLength - fadeRemaining) / fadeLength;
            const double tap = (1.0 - w) * line[(std::size_t) ((w0 - fadeFrom) & mask)] + w * line[(std::size_t) ((w0 - fadeTo) & mask)];

            if (--fadeRemaining == 0)
                delay = fadeTo;

            return tap;
        }

        return line[(std::size_t) ((w0 - delay) & mask)];
    }
};
} // namespace

void ReverbEngine::processEcho (double voice, bool stereo, double& echoLeft, double& echoRight)
{
    const double echo01 = smoothedEcho / 100.0;
    const double feedback = echoLeastFeedback + echoFeedbackRange * echo01;
    const double inputGain = echoLargestInput * (echo01 * echo01);

    // pow only when the size has moved since the last sample.
    const double size01 = std::max (std::min (smoothedSize / 100.0, 1.0), 0.0);

    if (size01 != echoTimeSize01)
    {
        echoTimeSize01 = size01;
        echoTimeFactor = echoShortestFactor * std::pow (echoSizeFactorRange, size01);
    }

    // The wanted delays follow from the factor and the scene alone, so they are worked out again
    // only when one of them has changed.
    if (echoTimeFactor != echoWantedFactor || activeScene != echoWantedScene)
    {
        const double echoMs = echoTimeFactor * sceneProfiles[(std::size_t) activeScene].echoBaseMs;
        echoWantedL = std::max (roundToInt (echoMs * 0.001 * sampleRate), 1);
        echoWantedR = std::max (roundToInt (echoMs * echoRightStretch * 0.001 * sampleRate), 1);
        echoWantedFactor = echoTimeFactor;
        echoWantedScene = activeScene;
    }

    const int w0 = echoWriteIndex;

    EchoTap left { echoLineL, echoDelayL, echoFadeFromL, echoFadeToL, echoFadeRemainingL, echoFadeLengthL };
    echoLeft = echoLowPassStateL.process (echoHighPassStateL.process (left.read (w0, echoMask, echoWantedL, crossfadeSamples), echoHighPass), echoLowPass);
    echoLineL[(std::size_t) w0] = flushBelow (feedback * echoLeft + inputGain * voice, signalFlushLevel);
    echoLeft = flushBelow (echoLeft, signalFlushLevel);

    echoRight = 0.0;

    if (stereo)
    {
        EchoTap right { echoLineR, echoDelayR, echoFadeFromR, echoFadeToR, echoFadeRemainingR, echoFadeLengthR };
        echoRight = echoLowPassStateR.process (echoHighPassStateR.process (right.read (w0, echoMask, echoWantedR, crossfadeSamples), echoHighPass), echoLowPass);
        echoLineR[(std::size_t) w0] = flushBelow (feedback * echoRight + inputGain * voice, signalFlushLevel);
        echoRight = flushBelow (echoRight, signalFlushLevel);
    }

    echoWriteIndex = (w0 + 1) & echoMask;
}
