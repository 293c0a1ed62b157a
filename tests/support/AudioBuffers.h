#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>

/** Buffer helpers of the tests that drive the plug-in with audio, whether they build the processor
    themselves or load the built bundle as a host does. Header only, on the framework's audio basics
    alone, so that every test program can use it. */
namespace testaudio
{
/** True when both buffers have the same channels and lengths and every sample is the same value. */
inline bool sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;

    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (a.getSample (channel, i) != b.getSample (channel, i))
                return false;

    return true;
}

/** Cuts the buffer into host blocks of blockSize samples (the last one may be shorter) and calls
    processBlock (block, start) for each in order, where block refers to the buffer's own channels
    from sample start on, so what is written into a block lands in the buffer. */
template <typename ProcessBlock>
void forEachBlock (juce::AudioBuffer<float>& audio, int blockSize, ProcessBlock&& processBlock)
{
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        const auto n = std::min (blockSize, audio.getNumSamples() - start);
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), start, n);
        processBlock (block, start);
    }
}
} // namespace testaudio
