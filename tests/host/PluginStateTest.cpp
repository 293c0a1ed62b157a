/*
 * Checks state saving and restoring as a host performs them, through the module's binary state. A
 * saved project is written in, read back, overwritten by edits and by other state, and then
 * restored. After that, the normalised values the host sees and the preset index held as an
 * attribute in the state's XML must both come back exactly. Further tests feed malformed blobs,
 * which must leave the values and the saved state unchanged, and parameter values that are not
 * numbers, which must fall back to the defaults.
 */
#include "tests/host/HostedPlugin.h"

#include <gtest/gtest.h>

namespace
{
// A project saved by an earlier session: factory preset 12 with SPACE edited to 57.
const char* savedProject = "<GLOAMSPIRE pvPresetFactory=\"12\">"
                           "<PARAM id=\"echo\" value=\"10.0\"/><PARAM id=\"scene\" value=\"3.0\"/>"
                           "<PARAM id=\"size\" value=\"90.0\"/><PARAM id=\"space\" value=\"57.0\"/>"
                           "<PARAM id=\"talk\" value=\"1.0\"/><PARAM id=\"tone\" value=\"50.0\"/></GLOAMSPIRE>";

// Normalised values in getParameters order, so the indices follow the parameter table: 0 is SCENE,
// 1 SPACE, 2 SIZE, 3 TONE, 4 ECHO, 5 TALK and 6 the bypass.
std::vector<float> hostValues (juce::AudioPluginInstance& plugin)
{
    std::vector<float> values;
    for (auto* parameter : plugin.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

// Reads the preset index back from the state the module saves now. -1 means the attribute is
// missing and -2 that the state would not parse, so each failure shows as a number of its own.
int presetIndexOf (juce::AudioPluginInstance& plugin)
{
    const auto xml = parsePluginState (getModuleState (plugin));
    return xml != nullptr ? xml->getIntAttribute ("pvPresetFactory", -1) : -2;
}
} // namespace

TEST (PluginStateTest, RestoringThroughTheHostBringsBackValuesAndPresetIndex)
{
    auto plugin = createPluginUnderTest();
    ASSERT_NE (plugin, nullptr);

    setModuleState (*plugin, makeBinaryXml (savedProject));
    const auto saved = getModuleState (*plugin);
    const auto savedValues = hostValues (*plugin);

    // SPACE, saved as 57 on its 0 to 100 scale, reads 0.57 normalised; TALK, saved as 1.0, sits at
    // its maximum.
    EXPECT_EQ (presetIndexOf (*plugin), 12);
    EXPECT_FLOAT_EQ (savedValues[1], 0.57f);
    EXPECT_FLOAT_EQ (savedValues[5], 1.0f);

    // The user moves every control and loads another project's state.
    for (auto* parameter : plugin->getParameters())
        parameter->setValueNotifyingHost (parameter->getValue() > 0.5f ? 0.1f : 0.9f);
    // This state holds only the preset attribute, and the saved index must follow it to 3.
    setModuleState (*plugin, makeBinaryXml ("<GLOAMSPIRE pvPresetFactory=\"3\"/>"));
    EXPECT_EQ (presetIndexOf (*plugin), 3);

    // Restoring bytes that the plug-in produced itself must be a complete round trip: the values,
    // the index and the bytes saved again all match.
    setModuleState (*plugin, saved);

    EXPECT_EQ (hostValues (*plugin), savedValues);
    EXPECT_EQ (presetIndexOf (*plugin), 12);
    EXPECT_EQ (getModuleState (*plugin), saved);
}

TEST (PluginStateTest, GarbageFromTheHostChangesNothing)
{
    auto plugin = createPluginUnderTest();
    ASSERT_NE (plugin, nullptr);

    setModuleState (*plugin, makeBinaryXml (savedProject));
    const auto before = getModuleState (*plugin);
    const auto valuesBefore = hostValues (*plugin);

    // The fixed seed gives the same random bytes on every run, so a failure can be reproduced.
    juce::MemoryBlock random (4096);
    juce::Random generator (42);
    generator.fillBitsRandomly (random.getData(), random.getSize());

    // Each blob is wrong in a different way: empty, a four-byte header alone, random bytes,
    // well-formed XML with another root tag, unrelated XML, the same header followed by other
    // bytes and a cut-off tag, and XML nested a thousand levels deep.
    const juce::MemoryBlock junk[] = {
        {},
        juce::MemoryBlock ("VC2!", 4),
        random,
        makeBinaryXml ("<SOMETHINGELSE pvPresetFactory=\"1\"/>"),
        makeBinaryXml ("<html><body>not a state</body></html>"),
        []
        { juce::MemoryBlock b ("VC2!\xff\xff\xff\x7f<GLOAMSPIRE", 19); return b; }(),
        makeBinaryXml (juce::String::repeatedString ("<a>", 1000) + juce::String::repeatedString ("</a>", 1000)),
    };

    // After each blob, both the values and the saved state must equal those from before any junk
    // arrived, so a rejected blob must not reset anything either.
    for (const auto& blob : junk)
    {
        setModuleState (*plugin, blob);
        EXPECT_EQ (hostValues (*plugin), valuesBefore);
        EXPECT_EQ (getModuleState (*plugin), before);
    }
}

TEST (PluginStateTest, ValuesThatAreNotNumbersTakeTheDefaults)
{
    auto plugin = createPluginUnderTest();
    ASSERT_NE (plugin, nullptr);

    // nan, the two infinities, an exponent too large for a double and plain text each give a value
    // that is not a usable number. TALK gets a valid 1.0, so a state that was ignored as a whole
    // would show up.
    setModuleState (*plugin, makeBinaryXml ("<GLOAMSPIRE pvPresetFactory=\"1\"><PARAM id=\"space\" value=\"nan\"/>"
                                            "<PARAM id=\"size\" value=\"inf\"/><PARAM id=\"tone\" value=\"-inf\"/>"
                                            "<PARAM id=\"echo\" value=\"1e999\"/><PARAM id=\"scene\" value=\"text\"/>"
                                            "<PARAM id=\"talk\" value=\"1.0\"/></GLOAMSPIRE>"));

    // The expected values are the defaults from the parameter table: SPACE 0.4, SIZE 0.5, TONE 0.5
    // and ECHO 0.3.
    const auto values = hostValues (*plugin);
    EXPECT_FLOAT_EQ (values[0], 1.0f); // scene: HALL
    EXPECT_FLOAT_EQ (values[1], 0.4f);
    EXPECT_FLOAT_EQ (values[2], 0.5f);
    EXPECT_FLOAT_EQ (values[3], 0.5f);
    EXPECT_FLOAT_EQ (values[4], 0.3f);
    // TALK at 1.0 shows that the one valid entry was still applied next to the rejected ones.
    EXPECT_FLOAT_EQ (values[5], 1.0f);

    // Checks every parameter, the bypass included, for a finite value.
    for (const auto value : values)
        EXPECT_TRUE (std::isfinite (value));
}
