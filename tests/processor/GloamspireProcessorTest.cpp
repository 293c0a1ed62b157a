/*
 * Checks the fixed face GloamspireProcessor shows a host: the six published parameters with their
 * ranges and defaults, the program and bus answers, a constant tail length and the accepted bus
 * layouts. Further tests read readReverbSettings after writing parameters either through the
 * parameter or straight into its raw atomic, showing how choices, out-of-range numbers and the
 * talk switch are mapped. The last two cover the meter floor before any audio and the powerToDb
 * conversion with its -120 dB floor.
 */
#include "processor/GloamspireProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Set = juce::AudioChannelSet;

// Expected range and default in the parameter's own units; the default is compared after
// converting from the normalised form.
struct ParameterRow
{
    const char* id;
    const char* name;
    float minimum, maximum, defaultValue;
};

// supported is the answer checkBusesLayoutSupported must give for this input and output pair.
struct LayoutRow
{
    const char* description;
    Set input, output;
    bool supported;
};

// Builds a layout of exactly one input bus and one output bus.
juce::AudioProcessor::BusesLayout layoutOf (const Set& input, const Set& output)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (input);
    layout.outputBuses.add (output);
    return layout;
}
} // namespace

TEST (GloamspireProcessorTest, PublishesSixParametersInHostOrder)
{
    // Rows follow the order of getParameters, so index i must match rows[i].
    const ParameterRow rows[] = {
        { "scene", "SCENE", 0, 3, 3 },
        { "space", "SPACE", 0, 100, 40 },
        { "size", "SIZE", 0, 100, 50 },
        { "tone", "TONE", 0, 100, 50 },
        { "echo", "ECHO", 0, 100, 30 },
        { "talk", "TALK", 0, 1, 0 },
    };

    GloamspireProcessor processor;
    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), 6);

    for (int i = 0; i < 6; ++i)
    {
        const auto& row = rows[i];
        SCOPED_TRACE (row.id);

        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (parameter, nullptr);

        EXPECT_EQ (parameter->paramID, row.id);
        EXPECT_EQ (parameter->getName (64), row.name);
        EXPECT_EQ (parameter->getVersionHint(), 1);
        EXPECT_EQ (parameter->getNormalisableRange().start, row.minimum);
        EXPECT_EQ (parameter->getNormalisableRange().end, row.maximum);
        // The default is checked both as the parameter reports it and as the raw value a new
        // instance holds.
        EXPECT_EQ (parameter->convertFrom0to1 (parameter->getDefaultValue()), row.defaultValue);
        EXPECT_EQ (processor.apvts.getRawParameterValue (row.id)->load(), row.defaultValue);
        EXPECT_EQ (parameter->getLabel(), "");
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_FALSE (parameter->isMetaParameter());
    }

    auto* scene = dynamic_cast<juce::AudioParameterChoice*> (parameters[0]);
    ASSERT_NE (scene, nullptr);
    EXPECT_EQ (scene->choices, juce::StringArray ({ "STUDIO", "KARAOKE", "LIVE", "HALL" }));
    // scene at index 0 is a choice, space stands in for the integer parameters and talk at index 5
    // is a boolean.
    EXPECT_NE (dynamic_cast<juce::AudioParameterInt*> (parameters[1]), nullptr);
    EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (parameters[5]), nullptr);
    // The settings carry a clear field, but no parameter of that id is published; it reads 0
    // further down.
    EXPECT_EQ (processor.apvts.getParameter ("clear"), nullptr);
}

TEST (GloamspireProcessorTest, AnswersTheHostsFixedQuestions)
{
    GloamspireProcessor processor;

    EXPECT_EQ (processor.getName(), "GLOAMSPIRE");
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());
    EXPECT_EQ (processor.getBypassParameter(), nullptr);
    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");

    // One program whatever is asked of it; only its name is answered.
    processor.setCurrentProgram (5);
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Default");
    // Any index but 0, including -1, gives an empty name.
    EXPECT_EQ (processor.getProgramName (1), "");
    EXPECT_EQ (processor.getProgramName (-1), "");
    // Renaming is ignored, so the name stays Default.
    processor.changeProgramName (0, "Mine");
    EXPECT_EQ (processor.getProgramName (0), "Default");
}

TEST (GloamspireProcessorTest, TailStaysTwentySecondsWhateverTheSettings)
{
    GloamspireProcessor processor;

    // Each parameter is pushed to both ends of its range in turn, and the tail must follow none of
    // them.
    for (const auto* id : { "scene", "space", "size", "tone", "echo", "talk" })
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (1.0f);
        EXPECT_EQ (processor.getTailLengthSeconds(), 20.0) << id;
        parameter->setValueNotifyingHost (0.0f);
        EXPECT_EQ (processor.getTailLengthSeconds(), 20.0) << id;
    }
}

TEST (GloamspireProcessorTest, AcceptsMonoAndStereoWithMatchingInputOnly)
{
    // Only equal mono or equal stereo pass; two discrete channels fail although their count
    // matches stereo, because the set itself is not stereo.
    const LayoutRow rows[] = {
        { "mono in, mono out", Set::mono(), Set::mono(), true },
        { "stereo in, stereo out", Set::stereo(), Set::stereo(), true },
        { "mono in, stereo out", Set::mono(), Set::stereo(), false },
        { "stereo in, mono out", Set::stereo(), Set::mono(), false },
        { "no input, stereo out", Set::disabled(), Set::stereo(), false },
        { "no input, no output", Set::disabled(), Set::disabled(), false },
        { "LCR in and out", Set::createLCR(), Set::createLCR(), false },
        { "5.1 in and out", Set::create5point1(), Set::create5point1(), false },
        { "stereo in, 5.1 out", Set::stereo(), Set::create5point1(), false },
        { "two discrete channels", Set::discreteChannels (2), Set::discreteChannels (2), false },
    };

    GloamspireProcessor processor;

    for (const auto& row : rows)
        EXPECT_EQ (processor.checkBusesLayoutSupported (layoutOf (row.input, row.output)), row.supported) << row.description;
}

TEST (GloamspireProcessorTest, SnapshotMatchesScenesByChoice)
{
    GloamspireProcessor processor;
    auto& scene = *processor.apvts.getParameter ("scene");

    for (int choice = 0; choice < 4; ++choice)
    {
        // The choice is converted to the normalised form first, so the four choices land on 0,
        // 1/3, 2/3 and 1.
        scene.setValueNotifyingHost (scene.convertTo0to1 ((float) choice));
        EXPECT_EQ (processor.readReverbSettings().scene, choice);
    }
}

TEST (GloamspireProcessorTest, SnapshotPassesRawValuesThroughUnclamped)
{
    GloamspireProcessor processor;
    auto raw = [&] (const char* id)
    { return processor.apvts.getRawParameterValue (id); };

    // Storing into the raw atomics bypasses the parameter ranges, so 150 and -5 reach the settings
    // as unchanged doubles.
    raw ("space")->store (150.0f);
    raw ("size")->store (-5.0f);
    raw ("tone")->store (12.5f);
    raw ("echo")->store (100.0f);

    const auto settings = processor.readReverbSettings();
    EXPECT_EQ (settings.space, 150.0);
    EXPECT_EQ (settings.size, -5.0);
    EXPECT_EQ (settings.tone, 12.5);
    EXPECT_EQ (settings.echo, 100.0);
    EXPECT_EQ (settings.clear, 0.0);
}

TEST (GloamspireProcessorTest, TalkIsOnOnlyAboveOneHalf)
{
    GloamspireProcessor processor;
    auto* talk = processor.apvts.getRawParameterValue ("talk");

    // The threshold is strict: 0.5 is still off and 0.5001 is on.
    const std::pair<float, bool> rows[] = { { 0.0f, false }, { 0.5f, false }, { 0.5001f, true }, { 1.0f, true } };

    for (const auto& [raw, expected] : rows)
    {
        talk->store (raw);
        EXPECT_EQ (processor.readReverbSettings().talk, expected) << raw;
    }
}

TEST (GloamspireProcessorTest, SceneOutsideTheChoicesFallsBackToTheCurrentChoice)
{
    GloamspireProcessor processor;
    auto& scene = *processor.apvts.getParameter ("scene");
    scene.setValueNotifyingHost (scene.convertTo0to1 (1.0f)); // KARAOKE

    // A raw value naming no choice takes the parameter's own current choice.
    processor.apvts.getRawParameterValue ("scene")->store (9.0f);
    EXPECT_EQ (processor.readReverbSettings().scene, 1);
}

TEST (GloamspireProcessorTest, LevelsReadTheFloorBeforeAnyAudio)
{
    GloamspireProcessor processor;
    // Buffers are sized by meterHistorySize, and getMeterHistory fills every slot of both.
    float input[GloamspireProcessor::meterHistorySize];
    float wet[GloamspireProcessor::meterHistorySize];
    processor.getMeterHistory (input, wet);

    // With no block processed yet, the output level and every history slot sit at the -120 dB
    // floor.
    EXPECT_EQ (processor.getOutputLevelDb(), -120.0f);

    for (int i = 0; i < GloamspireProcessor::meterHistorySize; ++i)
    {
        EXPECT_EQ (input[i], -120.0f) << i;
        EXPECT_EQ (wet[i], -120.0f) << i;
    }
}

TEST (GloamspireProcessorTest, PowerLevelsFloorAtMinus120)
{
    // powerToDb takes a mean square, so the result is 10 log10 of it: 0.01 gives -20 dB and 100
    // gives +20 dB. At 1e-12 the result is exactly -120, and anything lower, zero, negative or NaN
    // is held at that floor.
    const std::pair<double, float> rows[] = {
        { 1.0, 0.0f },
        { 0.01, -20.0f },
        { 1.0e-6, -60.0f },
        { 1.0e-12, -120.0f },
        { 1.0e-13, -120.0f },
        { 0.0, -120.0f },
        { -1.0, -120.0f },
        { std::nan (""), -120.0f },
        { 100.0, 20.0f },
    };

    // EXPECT_FLOAT_EQ allows a few units in the last place, so the float result of the logarithm
    // need not match bit for bit.
    for (const auto& [meanSquare, expected] : rows)
        EXPECT_FLOAT_EQ (powerToDb (meanSquare), expected) << meanSquare;
}
