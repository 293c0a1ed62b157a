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
