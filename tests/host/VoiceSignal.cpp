/*
 * Builds the synthetic singing signals that the tests feed through the plug-in, with fixed random
 * seeds so that every run gives identical samples. makePhrase places its sections at sample
 * offsets computed from the sample rate and adds each sound into the left channel. It then
 * normalises the peak, and only after that derives the right channel from the left. makeVowel does
 * the same for one sustained vowel, copied to every channel. Each sound passes through
 * edgeEnvelope so that its ends fade instead of clicking, except with a hard onset, which starts
 * at full level.
 */
#include "tests/host/VoiceSignal.h"

#include <array>
#include <cmath>

namespace VoiceSignal
{
namespace
{
    // One formant: the centre frequency in hertz, the band-pass Q, and a linear gain applied to
    // that band's output.
    struct Formant
    {
        double frequency, q, gain;
    };

    using Vowel = std::array<Formant, 3>;

    // The first three formants of two sung vowels.
    constexpr Vowel ah { { { 800.0, 8.0, 1.0 }, { 1150.0, 10.0, 0.5 }, { 2900.0, 15.0, 0.25 } } };
    constexpr Vowel oh { { { 450.0, 8.0, 1.0 }, { 800.0, 10.0, 0.4 }, { 2830.0, 15.0, 0.1 } } };

    constexpr double leadInSeconds = 0.8; // longer than the 30 ms controls need to settle completely
    constexpr double edgeSeconds = 0.015; // attack and release of each sound
    constexpr float peakLevel = 0.5f;

    // A raised-cosine fade over the first and last edge samples. distance is how far sample i lies
    // from the nearer end; a hard onset treats the start as already edge samples away, so only the
    // end fades. Example: with edge 720 (15 ms at 48 kHz), sample 360 gives 0.5 - 0.5 cos(pi/2) =
    // 0.5.
    double edgeEnvelope (int i, int numSamples, int edge, bool hardOnset)
    {
        const auto fromStart = hardOnset ? edge : i;
        const auto toEnd = numSamples - 1 - i;
        const auto distance = std::min (fromStart, toEnd);

        if (distance >= edge)
            return 1.0;

        // The curve rises from 0 at distance 0 to 1 at distance edge, where the early return takes
        // over. When edge is 0 that return has already been taken, so the division never sees
        // zero.
        return 0.5 - 0.5 * std::cos (juce::MathConstants<double>::pi * distance / edge);
    }

    /** A vowel at a sung pitch: a sawtooth glottal source with a 5 Hz vibrato through three formant
    band-passes, added into out. */
    void addVowel (float* out, int numSamples, double sampleRate, double pitch, const Vowel& vowel, bool hardOnset)
    {
        // New filters on every call, so each sound starts from a cleared filter state and no sound
        // rings into the next.
        std::array<juce::IIRFilter, 3> formants;

        for (size_t k = 0; k < formants.size(); ++k)
            formants[k].setCoefficients (juce::IIRCoefficients::makeBandPass (sampleRate, vowel[k].frequency, vowel[k].q));

        const auto edge = (int) (edgeSeconds * sampleRate);
        double phase = 0.0, vibratoPhase = 0.0;

        for (int i = 0; i < numSamples; ++i)
        {
            // A falling sawtooth from +1 to -1 over each period, driven by the phase in [0, 1).
            const auto source = (float) (1.0 - 2.0 * phase);
            float voiced = 0.0f;

            for (size_t k = 0; k < formants.size(); ++k)
                voiced += (float) vowel[k].gain * formants[k].processSingleSampleRaw (source);

            // The sample is added rather than assigned, so sounds written over the same samples
            // would sum.
            out[i] += (float) edgeEnvelope (i, numSamples, edge, hardOnset) * voiced;

            // The vibrato swings the pitch by 2 percent either way at 5 Hz; at 220 Hz it moves
            // between about 215.6 and 224.4 Hz.
            const auto frequency = pitch * (1.0 + 0.02 * std::sin (vibratoPhase));
            phase += frequency / sampleRate;
            // Keeps the phase in [0, 1), so the sawtooth above stays in range and the phase keeps
            // its precision over long sounds.
            phase -= std::floor (phase);
            vibratoPhase += juce::MathConstants<double>::twoPi * 5.0 / sampleRate;
        }
    }

    /** An "s": noise through a high-pass at 4.5 kHz, added into out. */
    void addSibilant (float* out, int numSamples, double sampleRate, juce::Random& random)
    {
        juce::IIRFilter highPass;
        highPass.setCoefficients (juce::IIRCoefficients::makeHighPass (sampleRate, 4500.0));
        const auto edge = (int) (edgeSeconds * sampleRate);

        // nextFloat lies in [0, 1), so the noise lies in [-1, 1) before the filter; the factor 0.6
        // sets its level against the vowels before normalise rescales everything.
        for (int i = 0; i < numSamples; ++i)
            out[i] += 0.6f * (float) edgeEnvelope (i, numSamples, edge, false) * highPass.processSingleSampleRaw (2.0f * random.nextFloat() - 1.0f);
    }

    // Scales the whole buffer so that the largest magnitude in channel 0 becomes peakLevel. Only
    // channel 0 is measured, and both callers run this while the other channels are still clear. A
    // silent buffer is left as it is.
    void normalise (juce::AudioBuffer<float>& audio)
    {
        const auto peak = audio.getMagnitude (0, 0, audio.getNumSamples());

        if (peak > 0.0f)
            audio.applyGain (peakLevel / peak);
    }

    /** The right channel: the left one a little quieter, with a breath of its own where the left
    sounds (silence stays exact silence). */
    void makeRightChannel (juce::AudioBuffer<float>& audio, juce::Random& random)
    {
        // A mono buffer has no right channel to write.
        if (audio.getNumChannels() < 2)
            return;

        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            const auto left = audio.getSample (0, i);
            // Exact zeros stay exact zeros, so the lead-in and the pauses remain digital silence
            // on both channels. Elsewhere the breath is random noise of at most 0.002, about -54
            // dBFS.
            const auto breath = left != 0.0f ? 0.002f * (2.0f * random.nextFloat() - 1.0f) : 0.0f;
            audio.setSample (1, i, 0.9f * left + breath);
        }
    }
} // namespace

// Uses the same truncation as the offsets in makePhrase, so the count is exactly where the first
// vowel begins: 0.8 s at 48 kHz gives 38400.
int phraseLeadIn (double sampleRate) { return (int) (leadInSeconds * sampleRate); }

juce::AudioBuffer<float> makePhrase (double sampleRate, int numChannels)
{
    // Each duration is truncated to whole samples on its own, so the section offsets below are
    // sums of truncated lengths.
    const auto samples = [sampleRate] (double seconds)
    { return (int) (seconds * sampleRate); };

    const auto ahStart = phraseLeadIn (sampleRate);
    const auto sStart = ahStart + samples (0.5);
    // The s lasts 0.12 s, and a pause of 0.2 s follows it before the oh.
    const auto ohStart = sStart + samples (0.12) + samples (0.2);
    // The oh lasts 0.45 s, and 0.6 s of silence closes the phrase. At 48 kHz the ah starts at
    // 38400, the s at 62400 and the oh at 77760, and the buffer holds 128160 samples.
    const auto end = ohStart + samples (0.45) + samples (0.6);

    juce::AudioBuffer<float> audio (numChannels, end);
    audio.clear();
    // A fixed seed. The sibilant's noise and the right channel's breath both draw from this one
    // generator, in that order, so both repeat on every run.
    juce::Random random (2024);

    // Only the left channel is written here; the right one is derived after normalising.
    auto* left = audio.getWritePointer (0);
    addVowel (left + ahStart, samples (0.5), sampleRate, 220.0, ah, false);
    addSibilant (left + sStart, samples (0.12), sampleRate, random);
    addVowel (left + ohStart, samples (0.45), sampleRate, 262.0, oh, false);

    normalise (audio);
    makeRightChannel (audio, random);
    return audio;
}

// A hard onset: the vowel starts at full level on its first sample and fades only at its end.
juce::AudioBuffer<float> makeVowel (double sampleRate, int numChannels, int numSamples)
{
    juce::AudioBuffer<float> audio (numChannels, numSamples);
    audio.clear();
    addVowel (audio.getWritePointer (0), numSamples, sampleRate, 220.0, ah, true);
    normalise (audio);

    // Copies the normalised channel 0 into every other channel, so all channels are identical.
    for (int channel = 1; channel < numChannels; ++channel)
        audio.copyFrom (channel, 0, audio, 0, 0, numSamples);

    return audio;
}
} // namespace VoiceSignal
