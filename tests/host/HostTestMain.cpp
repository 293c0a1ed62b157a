#include "tests/host/HostedPlugin.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace
{
/** Runs the host tests on the message thread of a real application, as a DAW runs its plug-ins:
    only an application installs the framework's X error handling that editor windows need.
    Arguments: --bundle=<path of GLOAMSPIRE.vst3> and any GoogleTest flags. */
class HostTestApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "host_tests"; }
    const juce::String getApplicationVersion() override { return "1.0.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String&) override
    {
        juce::MessageManager::callAsync ([this]
                                         { runTests(); });
    }

    void shutdown() override {}

private:
    void runTests()
    {
        std::vector<std::string> arguments { "host_tests" };

        for (const auto& argument : getCommandLineParameterArray())
        {
            if (argument.startsWith ("--bundle="))
                setBundleUnderTest (juce::File (argument.fromFirstOccurrenceOf ("=", false, false)));
            else
                arguments.push_back (argument.toStdString());
        }

        std::vector<char*> argv;

        for (auto& argument : arguments)
            argv.push_back (argument.data());

        auto argc = (int) argv.size();
        ::testing::InitGoogleTest (&argc, argv.data());

        setApplicationReturnValue (RUN_ALL_TESTS());
        quit();
    }
};
} // namespace

START_JUCE_APPLICATION (HostTestApplication)
