#include "engine/ReverbEngine.h"

#include "engine/Denormals.h"
#include "engine/LineSizing.h"

#include <algorithm>
#include <cmath>

namespace
{
// Below this distance a gliding control lands exactly on its target.
constexpr double controlSnapDistance = 1e-7;

// A smoothed control recomputes its filters once it has moved more than this since the last time.
constexpr double recomputeDistance = 0.5;

// The pre-delay and reflection timing follow the size target in steps of at least this much.
constexpr double preDelayStepSize = 0.5;

// Length of the pre-delay timing crossfade and of the talk ramp, in seconds.
constexpr double preDelayFadeSeconds = 0.03;

// Early reflections are spread over 0.7 to 1.3 times their stored times by the size.
constexpr double earlySpreadAtSizeZero = 0.7;
constexpr double earlySpreadRange = 0.6;

double clamp01 (double value)
{
    return std::max (std::min (value, 1.0), 0.0);
}

/** The delay-line read at a fractional delay of d >= 0 samples relative to writeIndex: linear
    between the samples d rounded down and one later. */
double readFractional (const std::vector<double>& line, int mask, int writeIndex, double d)
{
    const double whole = std::floor (d);
    const int n = (int) whole;
    const double f = d - whole;
    const int j = (writeIndex - n) & mask;
    return (1.0 - f) * line[(std::size_t) j] + f * line[(std::size_t) ((j - 1) & mask)];
}

/** One tone-driven filter's recompute rule: again whenever the glide has moved more than
    recomputeDistance since the last design, and once more on landing unless the last design
    already used the target. */
template <typename Update>
void recomputeOnChange (double smoothed, double target, double& applied, Update&& update)
{
    if (std::abs (smoothed - applied) > recomputeDistance)
    {
        update (smoothed);
        applied = smoothed;
    }
    else if (smoothed == target && applied != target)
    {
        update (target);
        applied = target;
    }
}

void glide (double& smoothed, double target, double coeff)
{
    smoothed += (target - smoothed) * coeff;
}

void snapWhenClose (double& smoothed, double target)
{
    if (std::abs (target - smoothed) < controlSnapDistance)
        smoothed = target;
}
} // namespace

double ReverbEngine::readPreDelay (double size) const
{
    const SceneProfile& profile = sceneProfiles[(std::size_t) activeScene];
    const double u = clamp01 (size / 100.0);
    const double d = std::max ((profile.preDelayMinMs + u * (profile.preDelayMaxMs - profile.preDelayMinMs)) * 0.001 * sampleRate, 0.0);
    return readFractional (preDelayLine, preDelayMask, preDelayWriteIndex, d);
}

void ReverbEngine::sumEarlyReflections (double size, double& left, double& right) const
{
    left = 0.0;
    right = 0.0;

    const double u = clamp01 (size / 100.0);
    const double scale = (earlySpreadAtSizeZero + earlySpreadRange * u) * sampleRate;

    for (const auto& tap : earlyTapsL[(std::size_t) activeScene])
        left += tap.gain * readFractional (earlyLine, earlyMask, earlyWriteIndex, tap.timeSeconds * scale);

    for (const auto& tap : earlyTapsR[(std::size_t) activeScene])
        right += tap.gain * readFractional (earlyLine, earlyMask, earlyWriteIndex, tap.timeSeconds * scale);
}

void ReverbEngine::process (const float* inL, const float* inR, float* outL, float* outR, int numSamples)
{
    if (numSamples <= 0 || inL == nullptr || outL == nullptr)
        return;

    // A scene changes only between calls.
    const int s = activeScene;
    const SceneProfile& profile = sceneProfiles[(std::size_t) s];
    const bool hasEarlyReflections = profile.erTapCount > 0;
    const bool stereo = outR != nullptr;
    const double wetGain = sceneWetGain[(std::size_t) s];
    FeedbackDelayNetwork& network = fdn[(std::size_t) s];
    SceneDiffuser& diffuser = diffusers[(std::size_t) s];

    for (int i = 0; i < numSamples; ++i)
    {
        glide (smoothedSpace, targetSpace, smoothingCoeff);
        glide (smoothedSize, targetSize, smoothingCoeff);
        glide (smoothedTone, targetTone, smoothingCoeff);
        glide (smoothedEcho, targetEcho, smoothingCoeff);
        glide (smoothedClear, targetClear, smoothingCoeff);
        snapWhenClose (smoothedSpace, targetSpace);
        snapWhenClose (smoothedSize, targetSize);
        snapWhenClose (smoothedTone, targetTone);
        snapWhenClose (smoothedEcho, targetEcho);
        snapWhenClose (smoothedClear, targetClear);

        recomputeOnChange (smoothedTone, targetTone, appliedSendTone, [this] (double tone)
                           { updateSendHighPass (tone); });
        recomputeOnChange (smoothedTone, targetTone, appliedTiltTone, [this] (double tone)
                           { updateToneTilt (tone); });
        recomputeOnChange (smoothedTone, targetTone, appliedEchoTone, [this] (double tone)
                           { updateEchoLowPass (tone); });

        if (std::abs (smoothedSize - appliedShapeSize) > recomputeDistance || std::abs (smoothedTone - appliedShapeTone) > recomputeDistance)
        {
            updateReverbShape (smoothedSize, smoothedTone);
            appliedShapeSize = smoothedSize;
            appliedShapeTone = smoothedTone;
        }
        else if (smoothedSize == targetSize && smoothedTone == targetTone && (appliedShapeSize != targetSize || appliedShapeTone != targetTone))
        {
            updateReverbShape (targetSize, targetTone);
            appliedShapeSize = targetSize;
            appliedShapeTone = targetTone;
        }

        // The two channels are summed in single precision, as they arrive, then halved.
        double v = inR != nullptr ? (double) (inL[i] + inR[i]) * 0.5 : (double) inL[i];

        // A host or an upstream plug-in can deliver NaN or infinity. Taken in, one such sample
        // would stay in the lines and silence the reverb with NaN until the next prepare, so it
        // counts as silence here; the dry path is the processor's and keeps it.
        if (! std::isfinite (v))
            v = 0.0;

        // The detectors hear the voice before the talk gain.
        detectSibilance (v);
        const double duckGain = detectVoiceForDucking (v);

        if (talkOn)
        {
            if (talkGain > 0.0)
                talkGain = std::max (talkGain - talkStep, 0.0);
        }
        else if (talkGain < 1.0)
        {
            talkGain = std::min (talkGain + talkStep, 1.0);
        }

        if (talkGain != 1.0)
            v *= talkGain;

        double echoL = 0.0, echoR = 0.0;
        processEcho (v, stereo, echoL, echoR);
        const double echoMid = stereo ? (echoL + echoR) * 0.5 : echoL;

        // The send takes the voice and its echoes, so the repeats are reverberated too.
        const double space01 = smoothedSpace / 100.0;
        double x = space01 * space01 * 0.5 * (echoMid + v);
        x = sendHighPassState.process (x, sendHighPass);

        if (deEssActive)
            x = deEssEqState.process (x, deEssEq);

        // The pre-delay and the reflection spread step to the size target by crossfades; a new
        // target waits for the running crossfade to end.
        if (preDelayFadeRemaining == 0 && std::abs (targetSize - preDelaySize) >= preDelayStepSize)
        {
            preDelayFadeFromSize = preDelaySize;
            preDelayFadeToSize = targetSize;
            preDelayFadeLength = std::max (roundToInt (preDelayFadeSeconds * sampleRate), 1);
            preDelayFadeRemaining = preDelayFadeLength;
        }

        preDelayLine[(std::size_t) preDelayWriteIndex] = flushBelow (x, signalFlushLevel);

        double c = 0.0, erL = 0.0, erR = 0.0;

        if (preDelayFadeRemaining == 0)
        {
            c = readPreDelay (preDelaySize);
            preDelayWriteIndex = (preDelayWriteIndex + 1) & preDelayMask;

            if (hasEarlyReflections)
            {
                earlyLine[(std::size_t) earlyWriteIndex] = flushBelow (c, signalFlushLevel);
                sumEarlyReflections (preDelaySize, erL, erR);
                earlyWriteIndex = (earlyWriteIndex + 1) & earlyMask;
            }
        }
        else
        {
            const double w = (double) (preDelayFadeLength - preDelayFadeRemaining) / preDelayFadeLength;
            c = (1.0 - w) * readPreDelay (preDelayFadeFromSize) + w * readPreDelay (preDelayFadeToSize);
            preDelayWriteIndex = (preDelayWriteIndex + 1) & preDelayMask;

            if (hasEarlyReflections)
            {
                earlyLine[(std::size_t) earlyWriteIndex] = flushBelow (c, signalFlushLevel);
                double fromL = 0.0, fromR = 0.0, toL = 0.0, toR = 0.0;
                sumEarlyReflections (preDelayFadeFromSize, fromL, fromR);
                sumEarlyReflections (preDelayFadeToSize, toL, toR);
                erL = (1.0 - w) * fromL + w * toL;
                erR = (1.0 - w) * fromR + w * toR;
                earlyWriteIndex = (earlyWriteIndex + 1) & earlyMask;
            }

            if (--preDelayFadeRemaining == 0)
                preDelaySize = preDelayFadeToSize;
        }

        if (profile.diffuseEarlyReflections)
        {
            for (auto& stage : inputAllpassL)
                erL = stage.process (erL);

            for (auto& stage : inputAllpassR)
                erR = stage.process (erR);
        }

        c = diffuser.process (c);

        // A quarter of the mid reflections joins the network input.
        const double networkInput = hasEarlyReflections ? c + ((erL + erR) * 0.5) * 0.5 : c;
        double fdnL = 0.0, fdnR = 0.0;
        network.processSample (networkInput, fdnL, fdnR);

        const double tiltedL = tiltHighStateL.process (tiltLowStateL.process ((fdnL + erL) * wetGain, tiltLowShelf), tiltHighShelf);
        const double tiltedR = tiltHighStateR.process (tiltLowStateR.process ((fdnR + erR) * wetGain, tiltLowShelf), tiltHighShelf);

        double yL = echoL + tiltedL;

        if (duckGain != 1.0)
            yL *= duckGain;

        outL[i] = (float) flushBelow (yL, signalFlushLevel);

        if (stereo)
        {
            double yR = echoR + tiltedR;

            if (duckGain != 1.0)
                yR *= duckGain;

            outR[i] = (float) flushBelow (yR, signalFlushLevel);
        }
    }
}
