#include "tests/host/HostedPlugin.h"

#include <gtest/gtest.h>

namespace
{
using Set = juce::AudioChannelSet;

struct LayoutRow
{
    const char* description;
    Set input, output;
    bool supported;
};
} // namespace

// A VST3 host switches buses off by deactivating them, which the framework's wrapper always
// accepts (it then feeds silence), so a disabled input can only be refused below the wrapper.
TEST (PluginBusLayoutTest, HostMayUseMonoOrStereoWithAMatchingInputOnly)
{
    const LayoutRow rows[] = {
        { "mono in, mono out", Set::mono(), Set::mono(), true },
        { "stereo in, stereo out", Set::stereo(), Set::stereo(), true },
        { "mono in, stereo out", Set::mono(), Set::stereo(), false },
        { "stereo in, mono out", Set::stereo(), Set::mono(), false },
        { "5.1 in and out", Set::create5point1(), Set::create5point1(), false },
        { "stereo in, 5.1 out", Set::stereo(), Set::create5point1(), false },
    };

    auto plugin = createPluginUnderTest();
    ASSERT_NE (plugin, nullptr);

    for (const auto& row : rows)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (row.input);
        layout.outputBuses.add (row.output);

        EXPECT_EQ (plugin->checkBusesLayoutSupported (layout), row.supported) << row.description;
    }

    // Asking leaves the default layout in place.
    EXPECT_EQ (plugin->getMainBusNumInputChannels(), 2);
    EXPECT_EQ (plugin->getMainBusNumOutputChannels(), 2);
}
