#include "engine/ReverbEngine.h"

#include "engine/Denormals.h"
#include "engine/LineSizing.h"
#include "engine/VectorMath.h"

#include <algorithm>
#include <cmath>

namespace
{
// Below this distance a gliding control lands exactly on its target.
constexpr double controlSnapDistance = 1e-7;

// A smoothed control recomputes its filters once it has moved more than this since the last time.
constexpr double recomputeDistance = 0.5;

// The pre-delay and the reflection spread follow the size target in steps of at least this much.
constexpr double preDelayStepSize = 0.5;

// Early reflections are spread over 0.7 to 1.3 times their stored times by the size.
constexpr double earlySpreadAtSizeZero = 0.7;
constexpr double earlySpreadRange = 0.6;

double clamp01 (double value)
{
    return std::max (std::min (value, 1.0), 0.0);
}

typedef VectorOf<2>::Double Pair;

/** BiquadState::process in each of the two lanes: two filters run side by side, with one set of
    coefficients (C is double) or one per lane (C is Pair). */
template <typename C>
GLOAMSPIRE_ALWAYS_INLINE Pair biquadPair (Pair x, Pair& z1, Pair& z2, C b0, C b1, C b2, C a1, C a2)
{
    const Pair y = b0 * x + z1;
    z1 = flushBelowVector ((b1 * x - a1 * y) + z2, signalFlushLevel);
    z2 = flushBelowVector (b2 * x - a2 * y, signalFlushLevel);
    return flushBelowVector (y, signalFlushLevel);
}

/** The glide of the five controls for one sample, worked out without being taken yet. */
struct Controls
{
    double space, size, tone, echo, clear;
};

double glided (double smoothed, double target, double coeff)
{
    smoothed += (target - smoothed) * coeff;
    return std::abs (target - smoothed) < controlSnapDistance ? target : smoothed;
}

/** Which value, if any, a tone-driven filter is designed for this sample: again whenever the glide
    has moved more than recomputeDistance since the last design, and once more on landing unless
    the last design already used the target. */
bool toneRecompute (double smoothed, double target, double applied, double& designFor)
{
    if (std::abs (smoothed - applied) > recomputeDistance)
    {
        designFor = smoothed;
        return true;
    }

    if (smoothed == target && applied != target)
    {
        designFor = target;
        return true;
    }

    return false;
}

/** The same rule for the reverb shape, which follows both size and tone. */
bool shapeRecompute (double size, double tone, double targetSize, double targetTone, double appliedSize, double appliedTone, double& designSize, double& designTone)
{
    if (std::abs (size - appliedSize) > recomputeDistance || std::abs (tone - appliedTone) > recomputeDistance)
    {
        designSize = size;
        designTone = tone;
        return true;
    }

    if (size == targetSize && tone == targetTone && (appliedSize != targetSize || appliedTone != targetTone))
    {
        designSize = targetSize;
        designTone = targetTone;
        return true;
    }

    return false;
}
} // namespace

const ReverbEngine::TimingReads& ReverbEngine::timingReadsFor (double size, const TimingReads* keep)
{
    for (const auto& reads : timingReads)
        if (reads.scene == activeScene && reads.size == size)
            return reads;

    TimingReads& reads = &timingReads[0] == keep ? timingReads[1] : timingReads[0];
    const SceneProfile& profile = sceneProfiles[(std::size_t) activeScene];
    const double u = clamp01 (size / 100.0);

    reads.scene = activeScene;
    reads.size = size;
    reads.preDelay = splitDelay (std::max ((profile.preDelayMinMs + u * (profile.preDelayMaxMs - profile.preDelayMinMs)) * 0.001 * sampleRate, 0.0));

    const double scale = (earlySpreadAtSizeZero + earlySpreadRange * u) * sampleRate;
    const auto& tapsL = earlyTapsL[(std::size_t) activeScene];
    const auto& tapsR = earlyTapsR[(std::size_t) activeScene];
    reads.tapCount = (int) tapsL.size();

    for (std::size_t j = 0; j < tapsL.size(); ++j)
    {
        reads.left[j] = { splitDelay (tapsL[j].timeSeconds * scale), tapsL[j].gain };
        reads.right[j] = { splitDelay (tapsR[j].timeSeconds * scale), tapsR[j].gain };
    }

    return reads;
}

void ReverbEngine::process (const float* inL, const float* inR, float* outL, float* outR, int numSamples)
{
    if (numSamples <= 0 || inL == nullptr || outL == nullptr)
        return;

    const bool stereo = outR != nullptr;
    int done = 0;

    while (done < numSamples)
    {
        const int count = runVoiceStages (inL + done, inR != nullptr ? inR + done : nullptr, std::min (numSamples - done, runLength), stereo);
        runReverbStages (count, outL + done, stereo ? outR + done : nullptr);
        done += count;
    }
}

int ReverbEngine::runVoiceStages (const float* inL, const float* inR, int count, bool stereo)
{
    // With every control on its target and every design made for it, the glide and the recompute
    // rules do nothing, sample after sample.
    const bool controlsSettled = smoothedSpace == targetSpace && smoothedSize == targetSize && smoothedTone == targetTone && smoothedEcho == targetEcho && smoothedClear == targetClear
                                 && appliedSendTone == targetTone && appliedTiltTone == targetTone && appliedEchoTone == targetTone && appliedShapeSize == targetSize && appliedShapeTone == targetTone;

    bool fading = false;

    // The control values the echo and the send read, again only when the controls move.
    double space01 = smoothedSpace / 100.0;
    double echo01 = smoothedEcho / 100.0;
    double size01 = clamp01 (smoothedSize / 100.0);

    // The detector's band-pass and low-pass take the same voice, so they run side by side in the
    // lanes of a vector, and so do the left and right echo filters; their states stay in
    // registers for the run.
    Pair detectorZ1 { detectorBandPassState.z1, detectorLowPassState.z1 }, detectorZ2 { detectorBandPassState.z2, detectorLowPassState.z2 };
    const Pair detectorB0 { detectorBandPass.b0, detectorLowPass.b0 }, detectorB1 { detectorBandPass.b1, detectorLowPass.b1 }, detectorB2 { detectorBandPass.b2, detectorLowPass.b2 };
    const Pair detectorA1 { detectorBandPass.a1, detectorLowPass.a1 }, detectorA2 { detectorBandPass.a2, detectorLowPass.a2 };
    Pair echoHighZ1 { echoHighPassStateL.z1, echoHighPassStateR.z1 }, echoHighZ2 { echoHighPassStateL.z2, echoHighPassStateR.z2 };
    Pair echoLowZ1 { echoLowPassStateL.z1, echoLowPassStateR.z1 }, echoLowZ2 { echoLowPassStateL.z2, echoLowPassStateR.z2 };

    auto detectorFilters = [&] (double v, double& band, double& low)
    {
        const Pair y = biquadPair (Pair { v, v }, detectorZ1, detectorZ2, detectorB0, detectorB1, detectorB2, detectorA1, detectorA2);
        band = y[0];
        low = y[1];
    };

    // A mono run keeps the scalar filters of the left side and leaves the right side alone.
    auto echoFilters = [&] (double tapLeft, double tapRight, double& left, double& right)
    {
        if (stereo)
        {
            const BiquadCoeffs& h = echoHighPass;
            const BiquadCoeffs& l = echoLowPass;
            const Pair high = biquadPair (Pair { tapLeft, tapRight }, echoHighZ1, echoHighZ2, h.b0, h.b1, h.b2, h.a1, h.a2);
            const Pair y = biquadPair (high, echoLowZ1, echoLowZ2, l.b0, l.b1, l.b2, l.a1, l.a2);
            left = y[0];
            right = y[1];
            return;
        }

        left = echoLowPassStateL.process (echoHighPassStateL.process (tapLeft, echoHighPass), echoLowPass);
        right = 0.0;
    };

    int taken = count;

    for (int i = 0; i < count; ++i)
    {
        // The run ends before a sample that would change the pre-delay crossfade's sizes or
        // redesign the tilt or the reverb shape: the later stages work over the whole run with one
        // of each.
        const bool fadeStarts = preDelayFadeRemaining == 0 && std::abs (targetSize - preDelaySize) >= preDelayStepSize;

        if (i == 0)
        {
            fading = runBuffers.fading = fadeStarts || preDelayFadeRemaining > 0;
        }
        else if (fading ? preDelayFadeRemaining == 0 : fadeStarts)
        {
            taken = i;
            break;
        }

        if (! controlsSettled)
        {
            const Controls next { glided (smoothedSpace, targetSpace, smoothingCoeff),
                                  glided (smoothedSize, targetSize, smoothingCoeff),
                                  glided (smoothedTone, targetTone, smoothingCoeff),
                                  glided (smoothedEcho, targetEcho, smoothingCoeff),
                                  glided (smoothedClear, targetClear, smoothingCoeff) };

            double sendTone = 0.0, tiltTone = 0.0, echoTone = 0.0, shapeSize = 0.0, shapeTone = 0.0;
            const bool sendChanges = toneRecompute (next.tone, targetTone, appliedSendTone, sendTone);
            const bool tiltChanges = toneRecompute (next.tone, targetTone, appliedTiltTone, tiltTone);
            const bool echoChanges = toneRecompute (next.tone, targetTone, appliedEchoTone, echoTone);
            const bool shapeChanges = shapeRecompute (next.size, next.tone, targetSize, targetTone, appliedShapeSize, appliedShapeTone, shapeSize, shapeTone);

            if (i > 0 && (tiltChanges || shapeChanges))
            {
                taken = i;
                break;
            }

            smoothedSpace = next.space;
            smoothedSize = next.size;
            smoothedTone = next.tone;
            smoothedEcho = next.echo;
            smoothedClear = next.clear;
            space01 = smoothedSpace / 100.0;
            echo01 = smoothedEcho / 100.0;
            size01 = clamp01 (smoothedSize / 100.0);

            if (sendChanges)
            {
                updateSendHighPass (sendTone);
                appliedSendTone = sendTone;
            }

            if (tiltChanges)
            {
                updateToneTilt (tiltTone);
                appliedTiltTone = tiltTone;
            }

            if (echoChanges)
            {
                updateEchoLowPass (echoTone);
                appliedEchoTone = echoTone;
            }

            if (shapeChanges)
            {
                updateReverbShape (shapeSize, shapeTone);
                appliedShapeSize = shapeSize;
                appliedShapeTone = shapeTone;
            }
        }

        // The two channels are summed in single precision, as they arrive, then halved.
        double v = inR != nullptr ? (double) (inL[i] + inR[i]) * 0.5 : (double) inL[i];

        // A host or an upstream plug-in can deliver NaN or infinity. Taken in, one such sample
        // would stay in the lines and silence the reverb with NaN until the next prepare, so it
        // counts as silence here; the dry path is the processor's and keeps it.
        if (! std::isfinite (v))
            v = 0.0;

        // The detectors hear the voice before the talk gain.
        detectSibilanceWith (v, detectorFilters);
        runBuffers.duckGain[(std::size_t) i] = detectVoiceForDucking (v);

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
        processEchoWith (v, stereo, echo01, size01, echoL, echoR, echoFilters);
        runBuffers.echoLeft[(std::size_t) i] = echoL;
        runBuffers.echoRight[(std::size_t) i] = echoR;
        const double echoMid = stereo ? (echoL + echoR) * 0.5 : echoL;

        // The send takes the voice and its echoes, so the repeats are reverberated too.
        double x = space01 * space01 * 0.5 * (echoMid + v);
        x = sendHighPassState.process (x, sendHighPass);

        if (deEssActive)
            x = deEssEqState.process (x, deEssEq);

        runBuffers.send[(std::size_t) i] = x;

        // The pre-delay and the reflection spread step to the size target by crossfades; a new
        // target waits for the running crossfade to end.
        if (fadeStarts)
        {
            preDelayFadeFromSize = preDelaySize;
            preDelayFadeToSize = targetSize;
            preDelayFadeLength = crossfadeSamples;
            preDelayFadeRemaining = crossfadeSamples;
        }

        if (fading)
        {
            runBuffers.fadeWeight[(std::size_t) i] = (double) (preDelayFadeLength - preDelayFadeRemaining) / preDelayFadeLength;

            if (--preDelayFadeRemaining == 0)
                preDelaySize = preDelayFadeToSize;
        }
    }

    detectorBandPassState = { detectorZ1[0], detectorZ2[0] };
    detectorLowPassState = { detectorZ1[1], detectorZ2[1] };

    if (stereo)
    {
        echoHighPassStateL = { echoHighZ1[0], echoHighZ2[0] };
        echoHighPassStateR = { echoHighZ1[1], echoHighZ2[1] };
        echoLowPassStateL = { echoLowZ1[0], echoLowZ2[0] };
        echoLowPassStateR = { echoLowZ1[1], echoLowZ2[1] };
    }

    return taken;
}

void ReverbEngine::runReverbStages (int count, float* outL, float* outR)
{
    const int s = activeScene;
    const SceneProfile& profile = sceneProfiles[(std::size_t) s];
    const bool hasEarlyReflections = profile.erTapCount > 0;
    const double wetGain = sceneWetGain[(std::size_t) s];
    FeedbackDelayNetwork& network = fdn[(std::size_t) s];
    SceneDiffuser& diffuser = diffusers[(std::size_t) s];
    RunBuffers& b = runBuffers;

    // Every read of the pre-delay and early-reflection lines is at a delay of 0 or more, so a
    // sample of the run reads only what the run wrote up to and including that sample: the run can
    // be written first and read afterwards.
    const int preDelayStart = preDelayWriteIndex;

    for (int i = 0; i < count; ++i)
        preDelayLine[(std::size_t) ((preDelayStart + i) & preDelayMask)] = flushBelow (b.send[(std::size_t) i], signalFlushLevel);

    const TimingReads& reads = timingReadsFor (b.fading ? preDelayFadeFromSize : preDelaySize, nullptr);
    const TimingReads& toReads = b.fading ? timingReadsFor (preDelayFadeToSize, &reads) : reads;

    readRun (preDelayLine.data(), preDelayMask, preDelayStart, reads.preDelay, b.preDelayed.data(), count, vectorInstructions);

    if (b.fading)
    {
        readRun (preDelayLine.data(), preDelayMask, preDelayStart, toReads.preDelay, b.newSizeLeft.data(), count, vectorInstructions);

        for (std::size_t n = 0; n < (std::size_t) count; ++n)
        {
            const double w = b.fadeWeight[n];
            b.preDelayed[n] = (1.0 - w) * b.preDelayed[n] + w * b.newSizeLeft[n];
        }
    }

    preDelayWriteIndex = (preDelayStart + count) & preDelayMask;

    if (hasEarlyReflections)
    {
        const int earlyStart = earlyWriteIndex;

        for (int i = 0; i < count; ++i)
            earlyLine[(std::size_t) ((earlyStart + i) & earlyMask)] = flushBelow (b.preDelayed[(std::size_t) i], signalFlushLevel);

        sumTapsRun (earlyLine.data(), earlyMask, earlyStart, reads.left.data(), reads.tapCount, b.earlyLeft.data(), count, vectorInstructions);
        sumTapsRun (earlyLine.data(), earlyMask, earlyStart, reads.right.data(), reads.tapCount, b.earlyRight.data(), count, vectorInstructions);

        if (b.fading)
        {
            sumTapsRun (earlyLine.data(), earlyMask, earlyStart, toReads.left.data(), toReads.tapCount, b.newSizeLeft.data(), count, vectorInstructions);
            sumTapsRun (earlyLine.data(), earlyMask, earlyStart, toReads.right.data(), toReads.tapCount, b.newSizeRight.data(), count, vectorInstructions);

            for (std::size_t n = 0; n < (std::size_t) count; ++n)
            {
                const double w = b.fadeWeight[n];
                b.earlyLeft[n] = (1.0 - w) * b.earlyLeft[n] + w * b.newSizeLeft[n];
                b.earlyRight[n] = (1.0 - w) * b.earlyRight[n] + w * b.newSizeRight[n];
            }
        }

        earlyWriteIndex = (earlyStart + count) & earlyMask;

        if (profile.diffuseEarlyReflections)
        {
            for (auto& stage : inputAllpassL)
                stage.processRun (b.earlyLeft.data(), count, vectorInstructions);

            for (auto& stage : inputAllpassR)
                stage.processRun (b.earlyRight.data(), count, vectorInstructions);
        }
    }
    else
    {
        std::fill (b.earlyLeft.begin(), b.earlyLeft.begin() + count, 0.0);
        std::fill (b.earlyRight.begin(), b.earlyRight.begin() + count, 0.0);
    }

    diffuser.processRun (b.preDelayed.data(), count, vectorInstructions);

    // A quarter of the mid reflections joins the network input.
    for (std::size_t n = 0; n < (std::size_t) count; ++n)
        b.networkInput[n] = hasEarlyReflections ? b.preDelayed[n] + ((b.earlyLeft[n] + b.earlyRight[n]) * 0.5) * 0.5 : b.preDelayed[n];

    network.processBlockWith (vectorInstructions, b.networkInput.data(), b.networkLeft.data(), b.networkRight.data(), count);

    // The tilt runs both channels in the two lanes of a vector: one coefficient record, a state
    // per channel, the arithmetic of BiquadState::process in each lane.
    Pair lowZ1 { tiltLowStateL.z1, tiltLowStateR.z1 }, lowZ2 { tiltLowStateL.z2, tiltLowStateR.z2 };
    Pair highZ1 { tiltHighStateL.z1, tiltHighStateR.z1 }, highZ2 { tiltHighStateL.z2, tiltHighStateR.z2 };

    auto shelf = [] (Pair x, Pair& z1, Pair& z2, const BiquadCoeffs& c)
    {
        return biquadPair (x, z1, z2, c.b0, c.b1, c.b2, c.a1, c.a2);
    };

    for (std::size_t n = 0; n < (std::size_t) count; ++n)
    {
        const Pair wet = Pair { b.networkLeft[n] + b.earlyLeft[n], b.networkRight[n] + b.earlyRight[n] } * wetGain;
        const Pair tilted = shelf (shelf (wet, lowZ1, lowZ2, tiltLowShelf), highZ1, highZ2, tiltHighShelf);
        const double duckGain = b.duckGain[n];

        double yL = b.echoLeft[n] + tilted[0];

        if (duckGain != 1.0)
            yL *= duckGain;

        outL[n] = (float) flushBelow (yL, signalFlushLevel);

        if (outR != nullptr)
        {
            double yR = b.echoRight[n] + tilted[1];

            if (duckGain != 1.0)
                yR *= duckGain;

            outR[n] = (float) flushBelow (yR, signalFlushLevel);
        }
    }

    tiltLowStateL = { lowZ1[0], lowZ2[0] };
    tiltLowStateR = { lowZ1[1], lowZ2[1] };
    tiltHighStateL = { highZ1[0], highZ2[0] };
    tiltHighStateR = { highZ1[1], highZ2[1] };
}
