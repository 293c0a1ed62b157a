#pragma once

#include "engine/AllpassStage.h"
#include "engine/Biquad.h"
#include "engine/DelayLineRuns.h"
#include "engine/EarlyReflections.h"
#include "engine/FeedbackDelayNetwork.h"
#include "engine/ReverbSettings.h"
#include "engine/SceneProfile.h"

#include <array>
#include <vector>

/** Thresholds of the de-esser and the voice ducker, as power ratios (10 * log10 gives dB), and
    the factor from dB to nepers. Computed once when the library is loaded. */
extern const double deEssPowerFloor; // -36 dB
extern const double deEssPowerFull; // -30 dB
extern const double deEssRatioFloor; // -10 dB
extern const double deEssRatioFull; // -4 dB
extern const double duckVoiceMargin; // +12 dB
extern const double duckVoiceFloor; // -55 dB
extern const double nepersPerDecibel; // ln(10) / 20

/** The double-precision generator of the wet signal (echo plus reverb, never the dry voice) for
    all six scenes. GloamspireProcessor owns one by value. prepare sizes and builds everything and
    is the only operation that allocates; reset, setParameters and process run on the audio thread
    without allocating, locking or throwing. prepareToPlay and processBlock are never called at the
    same time, so the engine has no locks; the editor never reads it.

    A plain record: its fields are public and grouped by the stage that reads and writes them. */
struct ReverbEngine
{
    /** Sizes every line for the rate (a rate of 1000 Hz or less, or one that is not a finite number,
      acts as 48000), builds the taps, networks and diffusers of all six scenes, and ends with
      reset. */
    void prepare (double newSampleRate);

    /** Silences every line and filter, snaps the smoothed controls to their targets and recomputes
      the coefficients that follow from them. */
    void reset();

    /** Takes a block's snapshot: clamped control targets, the talk switch and, on a scene change,
      a silent start for the new scene's network and diffuser. */
    void setParameters (const ReverbSettings& settings);

    /** Gives the active scene's delay network the band reverb times for a size and a tone (0..100,
      clamped). */
    void updateReverbShape (double size, double tone);

    /** Writes numSamples wet samples into outL and, when it is not null, outR; a null inR means a
      mono voice. Requires prepare. */
    void process (const float* inL, const float* inR, float* outL, float* outR, int numSamples);

    /** Rebuilds the left and right early-reflection taps of every scene. Allocates. */
    void buildEarlyReflections();

    // Steps of the per-sample loop of process, each run once per sample on the audio thread.

    /** The sibilance detector on one voice sample: moves the cut and, every eighth sample, decides
      whether the de-ess EQ sits in the send and sets its gain. */
    inline void detectSibilance (double voice);

    /** The voice ducker's detector on one voice sample; returns the gain of the wet output for
      this sample (exactly 1 when nothing is ducked). */
    inline double detectVoiceForDucking (double voice);

    /** One sample of the two-tap echo: reads and filters the taps, writes the lines from the
      voice and advances the write index. The right line runs only when stereo is set; otherwise
      echoRight is 0. */
    inline void processEcho (double voice, bool stereo, double& echoLeft, double& echoRight);

    /** detectSibilance with the band-pass and low-pass run by filters (voice, band, low), which
      the run loop does in the two lanes of a vector. */
    template <typename Filters>
    inline void detectSibilanceWith (double voice, Filters&& filters);

    /** processEcho with the control values echo01 (smoothedEcho / 100) and size01 (smoothedSize /
      100, clamped to 0..1) worked out by the caller, and the taps' high-pass and low-pass run by
      filters (tapLeft, tapRight, echoLeft, echoRight), only on the left side unless stereo. */
    template <typename Filters>
    inline void processEchoWith (double voice, bool stereo, double echo01, double size01, double& echoLeft, double& echoRight, Filters&& filters);

    // Coefficient setters; each reads sampleRate. Tone arguments are control values 0..100.
    void updateSendHighPass (double tone);
    void updateToneTilt (double tone);
    void updateEchoLowPass (double tone);
    void updateEchoHighPass();
    void updateDeEssFilter (double gainDb);
    void updateDetectorBandPass();
    void updateDetectorLowPass();

    double sampleRate = 48000.0;
    int activeScene = 3; // HALL, the parameter's default

    /** The version of the vector code that process runs: the widest this processor has. Every
      version gives the same output to the bit; tests and benchmarks set a narrower one to compare
      or time it (never one the processor lacks). */
    VectorInstructions vectorInstructions = fastestVectorInstructions();

    // Control smoothing. The construction values are the parameters' defaults; prepare, the first
    // setParameters and reset replace them before any audio.
    double smoothingCoeff = 0.0;
    double smoothedSpace = 40.0;
    double smoothedSize = 50.0;
    double smoothedTone = 50.0;
    double smoothedEcho = 30.0;
    double smoothedClear = 0.0;

    // Echo time cache: the clamped size fraction of the last echo-time factor; -1 means none yet.
    double echoTimeSize01 = -1.0;
    double echoTimeFactor = 1.0;

    // Talk ramp.
    double talkGain = 1.0;
    double talkStep = 1.0 / 1440.0; // one 30 ms ramp at 48 kHz
    bool talkOn = false;

    // Control targets, 0..100, written only by setParameters.
    double targetSpace = 40.0;
    double targetSize = 50.0;
    double targetTone = 50.0;
    double targetEcho = 30.0;
    double targetClear = 0.0;

    // Voice ducker.
    double duckPower = 0.0;
    double duckPowerCoeff = 0.0;
    double duckNoiseFloor = 1e-12;
    double duckFloorRise = 1.0;
    int duckHoldCounter = 0;
    int duckHoldSamples = 0;
    double duckAttackCoeff = 0.0;
    double duckReleaseCoeff = 0.0;
    double duckDb = 0.0;

    // The control values for which the send high-pass, the tilt, the echo low-pass and the reverb
    // shape were last computed; -999 means not yet.
    double appliedSendTone = -999.0;
    double appliedTiltTone = -999.0;
    double appliedEchoTone = -999.0;
    double appliedShapeSize = -999.0;
    double appliedShapeTone = -999.0;

    // Linear wet make-up gain per scene.
    std::array<double, numScenes> sceneWetGain { 1.0, 1.0, 1.0, 1.0, 1.0, 1.0 };

    // Reverb-send high-pass.
    BiquadCoeffs sendHighPass;
    BiquadState sendHighPassState;

    // De-esser.
    BiquadCoeffs detectorBandPass;
    BiquadCoeffs detectorLowPass;
    BiquadCoeffs deEssEq;
    BiquadState detectorBandPassState;
    BiquadState detectorLowPassState;
    BiquadState deEssEqState;
    double deEssFollowerDecay = 0.0;
    double deEssAttackDecay = 0.0;
    double deEssReleaseDecay = 0.0;
    double sibilancePower = 0.0;
    double lowBandPower = 0.0;
    double deEssReductionDb = 0.0;
    int deEssCounter = 0;
    bool deEssActive = false;
    bool deEssRecent = false;

    // Echo: two lines of one power-of-two length, a shared write index, and per side the tap delay
    // with its crossfade.
    std::vector<double> echoLineL;
    std::vector<double> echoLineR;
    int echoMask = 0;
    int echoWriteIndex = 0;
    int echoDelayL = 0;
    int echoFadeFromL = 0;
    int echoFadeToL = 0;
    int echoFadeRemainingL = 0;
    int echoFadeLengthL = 0;
    int echoDelayR = 0;
    int echoFadeFromR = 0;
    int echoFadeToR = 0;
    int echoFadeRemainingR = 0;
    int echoFadeLengthR = 0;
    BiquadCoeffs echoHighPass;
    BiquadCoeffs echoLowPass;
    BiquadState echoHighPassStateL;
    BiquadState echoLowPassStateL;
    BiquadState echoHighPassStateR;
    BiquadState echoLowPassStateR;

    // Pre-delay, with the sizes (0..100) of its timing crossfade.
    std::vector<double> preDelayLine;
    int preDelayMask = 0;
    int preDelayWriteIndex = 0;
    double preDelaySize = 50.0;
    double preDelayFadeFromSize = 50.0;
    double preDelayFadeToSize = 50.0;
    int preDelayFadeRemaining = 0;
    int preDelayFadeLength = 0;

    // Early-reflection line, fed with the pre-delay output.
    std::vector<double> earlyLine;
    int earlyMask = 0;
    int earlyWriteIndex = 0;

    // Per scene: early-reflection taps, delay network and send diffuser.
    std::array<std::vector<EarlyReflectionTap>, numScenes> earlyTapsL;
    std::array<std::vector<EarlyReflectionTap>, numScenes> earlyTapsR;
    std::array<AllpassStage, 4> inputAllpassL; // diffuse the early reflections where the scene asks
    std::array<AllpassStage, 4> inputAllpassR;
    std::array<FeedbackDelayNetwork, numScenes> fdn;
    std::array<SceneDiffuser, numScenes> diffusers;

    // Tone tilt: one pair of shelves for both channels.
    BiquadCoeffs tiltLowShelf;
    BiquadCoeffs tiltHighShelf;
    BiquadState tiltLowStateL;
    BiquadState tiltHighStateL;
    BiquadState tiltLowStateR;
    BiquadState tiltHighStateR;

    // Working memory of process. It is derived from the fields above or handed from one stage of
    // the wet path to the next within a call; no sound is carried in it from one call to the next.

    /** process works through a call in runs of at most this many samples, one stage of the wet
      path after the other over the whole run. */
    static constexpr int runLength = 128;

    /** What the stages of one run hand each other, one value per sample of the run. */
    struct RunBuffers
    {
        alignas (32) std::array<double, runLength> send {}; // the reverb send after its filters
        alignas (32) std::array<double, runLength> echoLeft {};
        alignas (32) std::array<double, runLength> echoRight {};
        alignas (32) std::array<double, runLength> duckGain {};
        alignas (32) std::array<double, runLength> fadeWeight {}; // of the pre-delay crossfade
        alignas (32) std::array<double, runLength> preDelayed {}; // pre-delay output, then diffused
        alignas (32) std::array<double, runLength> earlyLeft {};
        alignas (32) std::array<double, runLength> earlyRight {};
        alignas (32) std::array<double, runLength> newSizeLeft {}; // pre-delay and reflections at the crossfade's new size
        alignas (32) std::array<double, runLength> newSizeRight {};
        alignas (32) std::array<double, runLength> networkInput {};
        alignas (32) std::array<double, runLength> networkLeft {};
        alignas (32) std::array<double, runLength> networkRight {};
        bool fading = false; // the run lies inside one pre-delay crossfade
    };

    RunBuffers runBuffers;

    /** The pre-delay and early-reflection reads of one scene at one size, worked out once when
      the size (or the scene) changes rather than for every sample. */
    struct TimingReads
    {
        int scene = -1; // -1: not worked out yet
        double size = 0.0;
        FractionalDelay preDelay;
        std::vector<TapRead> left; // sized by prepare for the most taps of any scene
        std::vector<TapRead> right;
        int tapCount = 0;
    };

    std::array<TimingReads, 2> timingReads;

    // The echo taps' wanted delays for echoTimeFactor in echoWantedScene.
    double echoWantedFactor = -1.0;
    int echoWantedScene = -1;
    int echoWantedL = 1;
    int echoWantedR = 1;

    // The de-ess EQ's design apart from its gain, for deEssShapeRate.
    PeakingShape deEssShape;
    double deEssShapeRate = 0.0;

    // Length of the pre-delay and echo crossfades: 30 ms in samples, set by prepare.
    int crossfadeSamples = 1;

    /** The voice stages of the wet path (controls, voice, detectors, talk, echo, send and the
      pre-delay crossfade's timing) for up to count samples, sample by sample. Ends the run early where the tilt,
      the reverb shape or the pre-delay crossfade changes, so the later stages see one setting
      over the whole run; returns the samples taken. */
    int runVoiceStages (const float* inL, const float* inR, int count, bool stereo);

    /** The stages after the send for a run taken by runVoiceStages: pre-delay, early reflections,
      diffusers, delay network, wet gain, tilt and the ducked output. */
    void runReverbStages (int count, float* outL, float* outR);

    /** The reads for the active scene at a size, worked out now unless a cache already holds
      them; the cache holding keep is left alone. */
    const TimingReads& timingReadsFor (double size, const TimingReads* keep);
};

#include "engine/ReverbEngineSteps.h"
