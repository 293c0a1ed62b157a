/*
 * Checks the parameters, the program list and the fixed properties a host reads from the hosted
 * plug-in. The first test walks a table of expected rows in parameter order and compares, for each
 * row, the name, the normalised default and current value, the step count, and the texts at 0, at
 * 1 and at the default. The second test reaches the VST3 component behind the JUCE wrapper and
 * reads its single program list through IUnitInfo. The third checks tail length, latency, MIDI and
 * editor answers.
 */
#include "tests/host/HostedPlugin.h"

#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <gtest/gtest.h>

namespace
{
// One expected parameter as a host sees it; every text is compared as an exact string.
struct HostParameterRow
{
    const char* name;
    float defaultValue; // normalised, as the host sees it
    int numSteps;
    const char* textAtMinimum;
    const char* textAtMaximum;
    const char* textAtDefault;
};
} // namespace

TEST (PluginParametersTest, HostSeesSixParametersInOrderThenTheBypassSwitch)
{
    // Integer parameters are published as continuous, so the host applies its own default step count.
    const auto continuous = juce::AudioProcessor::getDefaultNumParameterSteps();

    // Row order must match the order of getParameters, because the loop pairs rows and parameters
    // by index.
    const HostParameterRow rows[] = {
        { "SCENE", 1.0f, 4, "STUDIO", "HALL", "HALL" },
        { "SPACE", 0.4f, continuous, "0", "100", "40" },
        { "SIZE", 0.5f, continuous, "0", "100", "50" },
        { "TONE", 0.5f, continuous, "0", "100", "50" },
        { "ECHO", 0.3f, continuous, "0", "100", "30" },
        { "TALK", 0.0f, 2, "Off", "On", "Off" },
        { "Bypass", 0.0f, 2, "Off", "On", "Off" },
    };

    auto plugin = createPluginUnderTest();
    ASSERT_NE (plugin, nullptr);

    const auto& parameters = plugin->getParameters();
    // Six plug-in parameters, followed by the bypass parameter in the last place.
    ASSERT_EQ (parameters.size(), 7);

    for (int i = 0; i < 7; ++i)
    {
        const auto& row = rows[i];
        auto* parameter = parameters[i];
        SCOPED_TRACE (row.name);

        // 64 is the maximum name length passed to getName; every expected name here is shorter
        // than that.
        EXPECT_EQ (parameter->getName (64), row.name);
        EXPECT_FLOAT_EQ (parameter->getDefaultValue(), row.defaultValue);
        // A freshly created plug-in must sit at its defaults, so both the default and the current
        // value are compared with the same row value.
        EXPECT_FLOAT_EQ (parameter->getValue(), row.defaultValue);
        EXPECT_EQ (parameter->getNumSteps(), row.numSteps);
        EXPECT_EQ (parameter->getText (0.0f, 64), row.textAtMinimum);
        EXPECT_EQ (parameter->getText (1.0f, 64), row.textAtMaximum);
        // Example: SPACE's default of 0.4 must read back as 40 on its 0 to 100 scale.
        EXPECT_EQ (parameter->getText (row.defaultValue, 64), row.textAtDefault);
        EXPECT_TRUE (parameter->isAutomatable());
    }

    // The midpoint of SPACE reads 50, which checks the mapping between the two ends as well.
    EXPECT_EQ (parameters[1]->getText (0.5f, 64), "50");
    // SCENE has four steps, so the normalised value 1/3 falls on the second of its four choices,
    // which must read KARAOKE.
    EXPECT_EQ (parameters[0]->getText (1.0f / 3.0f, 64), "KARAOKE");
    // The last parameter is the one the plug-in reports as its bypass, not an ordinary seventh
    // control.
    EXPECT_EQ (plugin->getBypassParameter(), parameters[6]);
}

TEST (PluginParametersTest, HostSeesOneNamedProgram)
{
    auto plugin = createPluginUnderTest();
    ASSERT_NE (plugin, nullptr);

    // Hosts (and the VST3 validator) read the program list through the module's unit info.
    auto* component = static_cast<Steinberg::Vst::IComponent*> (plugin->getPlatformSpecificData());
    // For a VST3 instance, getPlatformSpecificData is read as the module's IComponent, and a null
    // result ends the test here.
    ASSERT_NE (component, nullptr);

    Steinberg::Vst::IUnitInfo* units = nullptr;
    // queryInterface adds a reference, which is released at the end of the test.
    ASSERT_EQ (component->queryInterface (Steinberg::Vst::IUnitInfo::iid, reinterpret_cast<void**> (&units)), Steinberg::kResultOk);

    ASSERT_EQ (units->getProgramListCount(), 1);
    Steinberg::Vst::ProgramListInfo list {};
    // getProgramName below takes the list's id from this info, not the list's index.
    ASSERT_EQ (units->getProgramListInfo (0, list), Steinberg::kResultOk);
    EXPECT_EQ (list.programCount, 1);

    Steinberg::Vst::String128 name {};
    ASSERT_EQ (units->getProgramName (list.id, 0, name), Steinberg::kResultOk);
    // String128 holds UTF-16 code units; the cast lets JUCE read it as UTF-16 text.
    EXPECT_EQ (juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (name))), "Default");

    units->release();
}

TEST (PluginParametersTest, HostSeesTheFixedAnswers)
{
    auto plugin = createPluginUnderTest();
    ASSERT_NE (plugin, nullptr);

    EXPECT_EQ (plugin->getName(), "GLOAMSPIRE");
    // The tail of 20 seconds tells the host how long the output may go on sounding after the input
    // stops.
    EXPECT_EQ (plugin->getTailLengthSeconds(), 20.0);
    EXPECT_EQ (plugin->getLatencySamples(), 0);
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_TRUE (plugin->hasEditor());
}
