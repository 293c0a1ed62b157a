#pragma once

#include "processor/GloamspireProcessor.h"

#include <vector>

/** Helpers for driving a GloamspireProcessor with audio in tests: parameter changes as the editor
    makes them, test signals, and host blocks cut from one long buffer. */
namespace ProcessorAudio
{
/** Sets a parameter to a value in its own range (a choice index, 0..100, 0 or 1), notifying the host
    as an attachment does. */
void setParameter (GloamspireProcessor& processor, const char* parameterId, float value);

/** SPACE and ECHO at 0 before prepareToPlay: the engine starts with both at 0 and its wet output is
    exactly 0, so the processor's output is the limited dry signal alone. */
void silenceTheRoom (GloamspireProcessor& processor);

/** Uniform noise in -amplitude..amplitude with a fixed seed, on every channel (different per
    channel). */
juce::AudioBuffer<float> makeNoise (int numChannels, int numSamples, float amplitude, juce::int64 seed);

/** A buffer holding value in every sample. */
juce::AudioBuffer<float> makeConstant (int numChannels, int numSamples, float value);

/** Runs processBlock over the whole buffer in host blocks of blockSize samples (the last one may be
    shorter), in place. */
void processInBlocks (GloamspireProcessor& processor, juce::AudioBuffer<float>& audio, int blockSize);

/** One processBlock call on the buffer, in place. */
void processBlock (GloamspireProcessor& processor, juce::AudioBuffer<float>& audio);

/** Both level rings, oldest entry first. */
struct MeterHistory
{
    std::vector<float> input, wet;
};

MeterHistory readMeterHistory (const GloamspireProcessor& processor);

/** Number of entries of a ring that differ from the -120 dB floor. */
int countAboveFloor (const std::vector<float>& ring);
} // namespace ProcessorAudio
