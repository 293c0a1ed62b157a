#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Test signals that sound like a singer, made here from a fixed seed: a glottal pulse train at a
    sung pitch with a slight vibrato, shaped by vowel formants, and a hiss for the sibilants. */
namespace VoiceSignal
{
/** One sung phrase with pauses, about 1.6 s: a short silence, the vowel "ah" at 220 Hz, an "s",
    a pause, the vowel "oh" at 262 Hz and a closing silence. Peak 0.5; the right channel (when
    numChannels is 2) is the left one slightly quieter and with its own breath noise. */
juce::AudioBuffer<float> makePhrase (double sampleRate, int numChannels);

/** A vowel "ah" of the given length with a hard onset (its first sample is at full level) at
    peak 0.5, on every channel. */
juce::AudioBuffer<float> makeVowel (double sampleRate, int numChannels, int numSamples);

/** Length of the leading silence of makePhrase, in samples. */
int phraseLeadIn (double sampleRate);
} // namespace VoiceSignal
