#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The built GLOAMSPIRE.vst3 bundle that the host tests load, given on the command line. */
void setBundleUnderTest (const juce::File& bundle);
juce::File getBundleUnderTest();

/** The shared object inside the bundle, as a Linux VST3 host loads it. */
juce::File getModuleUnderTest();

/** The plug-in's description as the framework's VST3 scan reports it. */
juce::PluginDescription describePluginUnderTest();

/** A new instance of the plug-in, created through the framework's VST3 hosting as a DAW creates
    one. Fails the current test when it cannot load. */
std::unique_ptr<juce::AudioPluginInstance> createPluginUnderTest (double sampleRate = 48000.0, int blockSize = 512);

/** The framework host keeps a plug-in's state as its own XML blob with the audio module's state
    in base64. These read and replace that module state, as a host does with a project file. */
juce::MemoryBlock getModuleState (juce::AudioPluginInstance& plugin);
void setModuleState (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& moduleState);

/** The plug-in's own binary-XML state at the start of a module state, parsed; null when none. */
std::unique_ptr<juce::XmlElement> parsePluginState (const juce::MemoryBlock& moduleState);

/** A binary-XML blob ("VC2!", length, text, zero byte) holding the given text. */
juce::MemoryBlock makeBinaryXml (const juce::String& text);
