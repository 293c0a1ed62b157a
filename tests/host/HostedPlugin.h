#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The built GLOAMSPIRE.vst3 bundle that the host tests load, given on the command line. */
void setBundleUnderTest (const juce::File& bundle);
juce::File getBundleUnderTest();

/** The plug-in's description as the framework's VST3 scan reports it. */
juce::PluginDescription describePluginUnderTest();

/** A new instance of the plug-in, created through the framework's VST3 hosting as a DAW creates
    one, prepared for the given rate and block size. Fails the current test when it cannot load. */
std::unique_ptr<juce::AudioPluginInstance> createPluginUnderTest (double sampleRate = 48000.0, int blockSize = 512);
