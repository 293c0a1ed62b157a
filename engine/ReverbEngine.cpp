#include "engine/ReverbEngine.h"

#include "engine/LineSizing.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

const double deEssPowerFloor = std::pow (10.0, -3.6);
const double deEssPowerFull = std::pow (10.0, -3.0);
const double deEssRatioFloor = std::pow (10.0, -1.0);
const double deEssRatioFull = std::pow (10.0, -0.4);
const double duckVoiceMargin = std::pow (10.0, 1.2);
const double duckVoiceFloor = std::pow (10.0, -5.5);
const double nepersPerDecibel = std::log (10.0) / 20.0;

namespace
{
// Rates at or below this are not believed and act as fallbackSampleRate.
constexpr double lowestSampleRate = 1000.0;
constexpr double fallbackSampleRate = 48000.0;

// Delay lines start at this length and double until they hold what they need.
constexpr std::size_t shortestLineLength = 1024;

// Line headroom in seconds: pre-delays reach 70 ms, early taps 120 ms read up to 1.3 times
// later, echoes 450 ms * 1.25 * 1.075; plus a few samples for the fractional reads.
constexpr double preDelayLineSeconds = 0.2;
constexpr double earlyLineSeconds = 0.3;
constexpr double echoLineSeconds = 0.8046875;
constexpr double lineGuardSamples = 16.0;

// The pre-delay and echo taps move to a new delay by linear crossfades of this length.
constexpr double crossfadeSeconds = 0.03;

// Placeholder shape of every network until its scene becomes active: reset and setParameters
// give the active scene its real reverb times.
constexpr double placeholderRtLow = 2.0;
constexpr double placeholderRtMid = 2.0;
constexpr double placeholderRtHigh = 1.2;

// The networks split their bands at these frequencies.
constexpr double crossoverLowHz = 250.0;
constexpr double crossoverHighHz = 4000.0;

// Scene diffuser stage delays in ms at delay scale 1, and their allpass coefficients.
constexpr std::array<double, 8> diffuserStageMs { 1.3, 1.9, 2.7, 3.5, 4.4, 5.3, 6.4, 7.7 };
constexpr double earlyDiffuserG = 0.7;
constexpr double lateDiffuserG = 0.6;

// Input allpass delays in seconds (left and right differ, to decorrelate the channels).
constexpr std::array<double, 4> inputAllpassSecondsL { 0.0017, 0.0029, 0.0043, 0.0061 };
constexpr std::array<double, 4> inputAllpassSecondsR { 0.0019, 0.0031, 0.0047, 0.0067 };
constexpr double inputAllpassG = 0.6;

double clampControl (double value, double current)
{
    // A value that is not a number keeps the current target instead of poisoning the controls.
    if (std::isnan (value))
        return current;

    return std::max (std::min (value, 100.0), 0.0);
}

double clamp01 (double value)
{
    return std::max (std::min (value, 1.0), 0.0);
}

void prepareLine (std::vector<double>& line, int& mask, int& writeIndex, double neededLength)
{
    const std::size_t length = powerOfTwoLength (shortestLineLength, neededLength);
    line.assign (length, 0.0);
    mask = (int) length - 1;
    writeIndex = 0;
}

template <std::size_t N>
void clearStages (std::array<AllpassStage, N>& stages)
{
    for (auto& stage : stages)
        stage.clear();
}
} // namespace

void ReverbEngine::prepare (double newSampleRate)
{
    const double sr = newSampleRate > lowestSampleRate && std::isfinite (newSampleRate) ? newSampleRate : fallbackSampleRate;
    sampleRate = sr;

    // Time constants: 30 ms control glide and talk ramp, 10 ms ducker power and attack, 83 ms duck
    // release, 80 ms hold, noise floor rising 3 dB per second; 5 ms sibilance followers with a
    // 0.5 ms attack and a 60 ms release of the cut.
    smoothingCoeff = 1.0 - std::exp (-1.0 / (sr * 0.03));
    duckPowerCoeff = 1.0 - std::exp (-1.0 / (sr * 0.01));
    duckAttackCoeff = duckPowerCoeff;
    talkStep = 1.0 / (sr * 0.03);
    duckReleaseCoeff = 1.0 - std::exp (-1.0 / (sr * 0.083));
    duckHoldSamples = roundToInt (sr * 0.08);
    duckFloorRise = std::pow (10.0, 0.3 / sr);
    deEssFollowerDecay = std::exp (-1.0 / (sr * 0.005));
    deEssAttackDecay = std::exp (-1.0 / (sr * 0.0005));
    deEssReleaseDecay = std::exp (-1.0 / (sr * 0.06));

    updateDetectorBandPass();
    updateDetectorLowPass();
    updateDeEssFilter (0.0);

    prepareLine (preDelayLine, preDelayMask, preDelayWriteIndex, std::ceil (sr * preDelayLineSeconds) + lineGuardSamples);
    prepareLine (earlyLine, earlyMask, earlyWriteIndex, std::ceil (sr * earlyLineSeconds) + lineGuardSamples);

    buildEarlyReflections();

    std::size_t mostTaps = 0;

    for (std::size_t scene = 0; scene < (std::size_t) numScenes; ++scene)
        mostTaps = std::max ({ mostTaps, earlyTapsL[scene].size(), earlyTapsR[scene].size() });

    for (auto& reads : timingReads)
    {
        reads.left.assign (mostTaps, {});
        reads.right.assign (mostTaps, {});
        reads.scene = -1;
    }

    echoWantedScene = -1;
    crossfadeSamples = std::max (roundToInt (crossfadeSeconds * sr), 1);

    for (int s = 0; s < numScenes; ++s)
    {
        const SceneProfile& profile = sceneProfiles[(std::size_t) s];
        FeedbackDelayNetwork& network = fdn[(std::size_t) s];
        network.setShape ({ placeholderRtLow, placeholderRtMid, placeholderRtHigh, crossoverLowHz, crossoverHighHz, profile.modDepthMs, profile.fdnDelayScale });
        network.prepare (sr, s + 1);
    }

    for (int s = 0; s < numScenes; ++s)
    {
        const SceneProfile& profile = sceneProfiles[(std::size_t) s];
        auto& stages = diffusers[(std::size_t) s].stages;

        for (std::size_t k = 0; k < stages.size(); ++k)
        {
            const int length = std::max (roundToInt (std::sqrt (profile.fdnDelayScale) * diffuserStageMs[k] * 0.001 * sr), 1);
            stages[k].prepare ((std::size_t) length, k < 4 ? earlyDiffuserG : lateDiffuserG);
        }
    }

    for (std::size_t k = 0; k < inputAllpassL.size(); ++k)
    {
        inputAllpassL[k].prepare ((std::size_t) std::max (roundToInt (sr * inputAllpassSecondsL[k]), 1), inputAllpassG);
        inputAllpassR[k].prepare ((std::size_t) std::max (roundToInt (sr * inputAllpassSecondsR[k]), 1), inputAllpassG);
    }

    for (std::size_t s = 0; s < sceneWetGain.size(); ++s)
        sceneWetGain[s] = std::pow (10.0, sceneProfiles[s].wetGainDb / 20.0);

    const std::size_t echoLength = powerOfTwoLength (shortestLineLength, std::ceil (sr * echoLineSeconds) + lineGuardSamples);
    echoLineL.assign (echoLength, 0.0);
    echoLineR.assign (echoLength, 0.0);
    echoWriteIndex = 0;
    echoMask = (int) echoLength - 1;

    updateEchoHighPass();

    reset();
}

void ReverbEngine::reset()
{
    smoothedSpace = targetSpace;
    smoothedSize = targetSize;
    smoothedTone = targetTone;
    smoothedEcho = targetEcho;
    smoothedClear = targetClear;

    talkGain = talkOn ? 0.0 : 1.0;

    preDelaySize = targetSize;
    preDelayFadeFromSize = targetSize;
    preDelayFadeToSize = targetSize;
    preDelayFadeRemaining = 0;
    preDelayFadeLength = 0;

    duckPower = 0.0;
    duckNoiseFloor = 1e-12;
    duckHoldCounter = 0;
    duckDb = 0.0;

    sendHighPassState = {};
    detectorBandPassState = {};
    detectorLowPassState = {};
    deEssEqState = {};
    sibilancePower = 0.0;
    lowBandPower = 0.0;
    deEssReductionDb = 0.0;
    deEssCounter = 0;
    deEssActive = false;
    deEssRecent = false;
    updateDeEssFilter (0.0);

    tiltLowStateL = {};
    tiltHighStateL = {};
    tiltLowStateR = {};
    tiltHighStateR = {};

    std::fill (preDelayLine.begin(), preDelayLine.end(), 0.0);
    preDelayWriteIndex = 0;
    std::fill (earlyLine.begin(), earlyLine.end(), 0.0);
    earlyWriteIndex = 0;

    clearStages (inputAllpassL);
    clearStages (inputAllpassR);

    std::fill (echoLineL.begin(), echoLineL.end(), 0.0);
    std::fill (echoLineR.begin(), echoLineR.end(), 0.0);
    echoWriteIndex = 0;
    echoHighPassStateL = {};
    echoLowPassStateL = {};
    echoHighPassStateR = {};
    echoLowPassStateR = {};

    // The echo taps start at the delays of the current size and scene, with no crossfade running.
    const double echoBaseMs = activeScene >= 0 && activeScene < numScenes ? sceneProfiles[(std::size_t) activeScene].echoBaseMs : sceneProfiles[3].echoBaseMs;
    const double size01 = clamp01 (smoothedSize / 100.0);
    const double echoMs = std::pow (1.5625, size01) * (echoBaseMs * 0.8);
    echoDelayL = std::max (roundToInt (echoMs * 0.001 * sampleRate), 1);
    echoDelayR = std::max (roundToInt (echoMs * 1.075 * 0.001 * sampleRate), 1);
    echoFadeFromL = echoDelayL;
    echoFadeToL = echoDelayL;
    echoFadeFromR = echoDelayR;
    echoFadeToR = echoDelayR;
    echoFadeRemainingL = 0;
    echoFadeLengthL = 0;
    echoFadeRemainingR = 0;
    echoFadeLengthR = 0;

    for (auto& network : fdn)
        network.clear();

    for (auto& diffuser : diffusers)
        diffuser.clear();

    updateSendHighPass (smoothedTone);
    appliedSendTone = smoothedTone;
    updateToneTilt (smoothedTone);
    appliedTiltTone = smoothedTone;
    updateEchoHighPass();
    updateEchoLowPass (smoothedTone);
    appliedEchoTone = smoothedTone;
    updateReverbShape (smoothedSize, smoothedTone);
    appliedShapeSize = smoothedSize;
    appliedShapeTone = smoothedTone;
}

void ReverbEngine::setParameters (const ReverbSettings& settings)
{
    targetSpace = clampControl (settings.space, targetSpace);
    targetSize = clampControl (settings.size, targetSize);
    targetTone = clampControl (settings.tone, targetTone);
    targetEcho = clampControl (settings.echo, targetEcho);
    targetClear = clampControl (settings.clear, targetClear);

    talkOn = settings.talk;

    // A scene index outside the table is ignored, so activeScene always names a real scene.
    if (settings.scene == activeScene || settings.scene < 0 || settings.scene >= numScenes)
        return;

    // No crossfade between scenes: the old scene's tail stops, the new one starts from silence.
    activeScene = settings.scene;
    fdn[(std::size_t) activeScene].clear();
    diffusers[(std::size_t) activeScene].clear();
    clearStages (inputAllpassL);
    clearStages (inputAllpassR);

    updateReverbShape (smoothedSize, smoothedTone);
    appliedShapeSize = smoothedSize;
    appliedShapeTone = smoothedTone;
}

void ReverbEngine::updateReverbShape (double size, double tone)
{
    if (activeScene < 0 || activeScene >= numScenes)
        return;

    const SceneProfile& profile = sceneProfiles[(std::size_t) activeScene];
    const double size01 = clamp01 (size / 100.0);
    const double tone01 = clamp01 (tone / 100.0);

    const double rt = profile.rtAtMinSize + size01 * (profile.rtAtMaxSize - profile.rtAtMinSize);

    // A brighter tone lengthens the high band's decay, to at most three quarters of the middle's.
    double ratio = (0.75 + 0.5 * tone01) * profile.highRtRatio;
    ratio = std::min (ratio, 0.75);
    ratio = std::max (ratio, 0.3);

    const double rtHigh = ratio * rt;
    // The two largest scenes (CATHEDRAL, DREAM) get a heavier low end.
    const double rtLow = activeScene >= 4 ? rt * 1.3 : rt * 1.2;

    fdn[(std::size_t) activeScene].setShape ({ rtLow, rt, rtHigh, crossoverLowHz, crossoverHighHz, profile.modDepthMs, profile.fdnDelayScale });
}

void ReverbEngine::buildEarlyReflections()
{
    for (int s = 0; s < numScenes; ++s)
        buildEarlyReflectionTaps (s, earlyTapsL[(std::size_t) s], earlyTapsR[(std::size_t) s]);
}
