/*
 * Loads the plug-in for the host tests through the framework's VST3 hosting, and moves its state
 * in and out of the host's wrapping. A function-local static holds the bundle path, so
 * setBundleUnderTest must run before any test describes or creates the plug-in. Creation scans the
 * bundle for exactly one plug-in and instantiates it from that description. When a step fails it
 * records a test failure and returns an empty result rather than throwing. The state helpers
 * unwrap and rebuild the host's binary XML, whose IComponent child carries the module state in
 * base64.
 */
#include "tests/host/HostedPlugin.h"

#include <gtest/gtest.h>

namespace
{
juce::File& bundleUnderTest()
{
    static juce::File bundle;
    return bundle;
}
} // namespace

void setBundleUnderTest (const juce::File& bundle) { bundleUnderTest() = bundle; }

juce::File getBundleUnderTest() { return bundleUnderTest(); }

juce::File getModuleUnderTest()
{
    return getBundleUnderTest().getChildFile ("Contents/x86_64-linux/GLOAMSPIRE.so");
}

juce::PluginDescription describePluginUnderTest()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, getBundleUnderTest().getFullPathName());

    if (found.size() != 1)
    {
        ADD_FAILURE() << "expected one plug-in in " << getBundleUnderTest().getFullPathName() << ", found " << found.size();
        return {};
    }

    return *found[0];
}

std::unique_ptr<juce::AudioPluginInstance> createPluginUnderTest (double sampleRate, int blockSize)
{
    juce::VST3PluginFormat format;
    juce::String error;
    auto instance = format.createInstanceFromDescription (describePluginUnderTest(), sampleRate, blockSize, error);

    if (instance == nullptr)
        ADD_FAILURE() << "could not create the plug-in: " << error;

    return instance;
}

juce::MemoryBlock getModuleState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock hostState;
    plugin.getStateInformation (hostState);

    juce::MemoryBlock moduleState;

    // Anything missing leaves the returned block empty: a blob that is not binary XML, or XML
    // without an IComponent child.
    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (auto* component = xml->getChildByName ("IComponent"))
            moduleState.fromBase64Encoding (component->getAllSubText());

    return moduleState;
}

void setModuleState (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& moduleState)
{
    juce::XmlElement hostState ("VST3PluginState");
    hostState.createNewChildElement ("IComponent")->addTextElement (moduleState.toBase64Encoding());

    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (hostState, blob);
    plugin.setStateInformation (blob.getData(), (int) blob.getSize());
}

std::unique_ptr<juce::XmlElement> parsePluginState (const juce::MemoryBlock& moduleState)
{
    return juce::AudioProcessor::getXmlFromBinary (moduleState.getData(), (int) moduleState.getSize());
}

juce::MemoryBlock makeBinaryXml (const juce::String& text)
{
    juce::MemoryBlock blob;

    // Text that does not parse leaves the block empty.
    if (const auto xml = juce::parseXML (text))
        juce::AudioProcessor::copyXmlToBinary (*xml, blob);

    return blob;
}
