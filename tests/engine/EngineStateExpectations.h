/*
 * Assertions that two engine records match field by field with exact bit comparison, naming the
 * field, line, stage or scene that differs. expectSameEngine walks tables of pointers to members
 * for the engine's doubles, ints, filter coefficients, filter states and delay lines. It then
 * checks the input allpass stages and, for each scene, the wet gain, the early taps, the feedback
 * network and the diffuser stages, handing each to a narrower helper. Mismatches are reported
 * through googletest and the walk goes on, except where tap counts differ.
 */
#pragma once

#include "engine/ReverbEngine.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

// Whole-state comparisons of engine records, bit for bit, naming the first field that differs.
// Used by the tests that expect two preparations, or an operation that must not touch state,
// to leave identical engines.

inline bool sameBits (double a, double b)
{
    // memcmp compares the stored bytes, so two NaNs with the same bits count as equal while 0.0
    // and -0.0 do not, unlike with ==.
    return std::memcmp (&a, &b, sizeof (double)) == 0;
}

inline bool sameValues (const std::vector<double>& a, const std::vector<double>& b)
{
    // An empty pair is equal without calling memcmp, since data() of an empty vector may be null.
    // Otherwise the whole buffers must match byte for byte.
    return a.size() == b.size() && (a.empty() || std::memcmp (a.data(), b.data(), a.size() * sizeof (double)) == 0);
}

inline void expectSameCoeffs (const BiquadCoeffs& a, const BiquadCoeffs& b, const std::string& name)
{
    // All five coefficients go into one expectation, so a failure names the filter but not which
    // coefficient differs.
    EXPECT_TRUE (sameBits (a.b0, b.b0) && sameBits (a.b1, b.b1) && sameBits (a.b2, b.b2) && sameBits (a.a1, b.a1) && sameBits (a.a2, b.a2)) << name;
}

inline void expectSameState (const BiquadState& a, const BiquadState& b, const std::string& name)
{
    EXPECT_TRUE (sameBits (a.z1, b.z1) && sameBits (a.z2, b.z2)) << name;
}

// Each stage's buffer, index, length and coefficient g must match. N is fixed by the array type,
// so both sides always have the same number of stages.
template <std::size_t N>
void expectSameStages (const std::array<AllpassStage, N>& a, const std::array<AllpassStage, N>& b, const std::string& name)
{
    for (std::size_t k = 0; k < N; ++k)
    {
        EXPECT_TRUE (sameValues (a[k].buffer, b[k].buffer)) << name << " stage " << k << " buffer";
        EXPECT_EQ (a[k].index, b[k].index) << name << " stage " << k;
        EXPECT_EQ (a[k].length, b[k].length) << name << " stage " << k;
        EXPECT_TRUE (sameBits (a[k].g, b[k].g)) << name << " stage " << k;
    }
}

// Compares the network's scalar settings first. Then, for each of the fdnLineCount lines, it
// compares the per-line arrays, the delay length, the ring mask, the write index and the buffer
// contents.
inline void expectSameNetwork (const FeedbackDelayNetwork& a, const FeedbackDelayNetwork& b, const std::string& name)
{
    // Pairs of a printable name and a pointer to member let one loop check every field and still
    // report which one differs.
    const std::pair<const char*, double FeedbackDelayNetwork::*> doubles[] = {
        { "sampleRate", &FeedbackDelayNetwork::sampleRate },
        { "rtLow", &FeedbackDelayNetwork::rtLow },
        { "rtMid", &FeedbackDelayNetwork::rtMid },
        { "rtHigh", &FeedbackDelayNetwork::rtHigh },
        { "crossoverLowHz", &FeedbackDelayNetwork::crossoverLowHz },
        { "crossoverHighHz", &FeedbackDelayNetwork::crossoverHighHz },
        { "modDepthMs", &FeedbackDelayNetwork::modDepthMs },
        { "delayScale", &FeedbackDelayNetwork::delayScale },
    };

    for (const auto& [field, member] : doubles)
        EXPECT_TRUE (sameBits (a.*member, b.*member)) << name << " " << field;

    // These members are arrays of fdnLineCount doubles indexed by line below, so a mismatch names
    // both the line and the field.
    const std::pair<const char*, std::array<double, fdnLineCount> FeedbackDelayNetwork::*> lineValues[] = {
        { "gainLow", &FeedbackDelayNetwork::gainLow },
        { "gainMid", &FeedbackDelayNetwork::gainMid },
        { "gainHigh", &FeedbackDelayNetwork::gainHigh },
        { "lowCoeff", &FeedbackDelayNetwork::lowCoeff },
        { "lowState", &FeedbackDelayNetwork::lowState },
        { "highCoeff", &FeedbackDelayNetwork::highCoeff },
        { "highState", &FeedbackDelayNetwork::highState },
        { "phase", &FeedbackDelayNetwork::phase },
        { "phaseIncrement", &FeedbackDelayNetwork::phaseIncrement },
        { "rateHz", &FeedbackDelayNetwork::rateHz },
    };

    for (std::size_t k = 0; k < (std::size_t) fdnLineCount; ++k)
    {
        for (const auto& [field, member] : lineValues)
            EXPECT_TRUE (sameBits ((a.*member)[k], (b.*member)[k])) << name << " line " << k << " " << field;

        EXPECT_EQ (a.delaySamples[k], b.delaySamples[k]) << name << " line " << k;
        EXPECT_EQ (a.lines[k].mask, b.lines[k].mask) << name << " line " << k;
        EXPECT_EQ (a.lines[k].writeIndex, b.lines[k].writeIndex) << name << " line " << k;
        // Buffers are compared whole, so a difference in any slot fails without saying which slot
        // it was.
        EXPECT_TRUE (sameValues (a.lines[k].buffer, b.lines[k].buffer)) << name << " line " << k << " buffer";
    }
}

// Only the fields written out in these tables are compared. A member that appears in none of them
// is never checked.
inline void expectSameEngine (const ReverbEngine& a, const ReverbEngine& b)
{
    const std::pair<const char*, double ReverbEngine::*> doubles[] = {
        { "sampleRate", &ReverbEngine::sampleRate },
        { "smoothingCoeff", &ReverbEngine::smoothingCoeff },
        { "smoothedSpace", &ReverbEngine::smoothedSpace },
        { "smoothedSize", &ReverbEngine::smoothedSize },
        { "smoothedTone", &ReverbEngine::smoothedTone },
        { "smoothedEcho", &ReverbEngine::smoothedEcho },
        { "smoothedClear", &ReverbEngine::smoothedClear },
        { "echoTimeSize01", &ReverbEngine::echoTimeSize01 },
        { "echoTimeFactor", &ReverbEngine::echoTimeFactor },
        { "talkGain", &ReverbEngine::talkGain },
        { "talkStep", &ReverbEngine::talkStep },
        { "targetSpace", &ReverbEngine::targetSpace },
        { "targetSize", &ReverbEngine::targetSize },
        { "targetTone", &ReverbEngine::targetTone },
        { "targetEcho", &ReverbEngine::targetEcho },
        { "targetClear", &ReverbEngine::targetClear },
        { "duckPower", &ReverbEngine::duckPower },
        { "duckPowerCoeff", &ReverbEngine::duckPowerCoeff },
        { "duckNoiseFloor", &ReverbEngine::duckNoiseFloor },
        { "duckFloorRise", &ReverbEngine::duckFloorRise },
        { "duckAttackCoeff", &ReverbEngine::duckAttackCoeff },
        { "duckReleaseCoeff", &ReverbEngine::duckReleaseCoeff },
        { "duckDb", &ReverbEngine::duckDb },
        { "appliedSendTone", &ReverbEngine::appliedSendTone },
        { "appliedTiltTone", &ReverbEngine::appliedTiltTone },
        { "appliedEchoTone", &ReverbEngine::appliedEchoTone },
        { "appliedShapeSize", &ReverbEngine::appliedShapeSize },
        { "appliedShapeTone", &ReverbEngine::appliedShapeTone },
        { "deEssFollowerDecay", &ReverbEngine::deEssFollowerDecay },
        { "deEssAttackDecay", &ReverbEngine::deEssAttackDecay },
        { "deEssReleaseDecay", &ReverbEngine::deEssReleaseDecay },
        { "sibilancePower", &ReverbEngine::sibilancePower },
        { "lowBandPower", &ReverbEngine::lowBandPower },
        { "deEssReductionDb", &ReverbEngine::deEssReductionDb },
        { "preDelaySize", &ReverbEngine::preDelaySize },
        { "preDelayFadeFromSize", &ReverbEngine::preDelayFadeFromSize },
        { "preDelayFadeToSize", &ReverbEngine::preDelayFadeToSize },
    };

    for (const auto& [field, member] : doubles)
        EXPECT_TRUE (sameBits (a.*member, b.*member)) << field << ": " << a.*member << " vs " << b.*member;

    const std::pair<const char*, int ReverbEngine::*> ints[] = {
        { "activeScene", &ReverbEngine::activeScene },
        { "duckHoldCounter", &ReverbEngine::duckHoldCounter },
        { "duckHoldSamples", &ReverbEngine::duckHoldSamples },
        { "deEssCounter", &ReverbEngine::deEssCounter },
        { "echoMask", &ReverbEngine::echoMask },
        { "echoWriteIndex", &ReverbEngine::echoWriteIndex },
        { "echoDelayL", &ReverbEngine::echoDelayL },
        { "echoFadeFromL", &ReverbEngine::echoFadeFromL },
        { "echoFadeToL", &ReverbEngine::echoFadeToL },
        { "echoFadeRemainingL", &ReverbEngine::echoFadeRemainingL },
        { "echoFadeLengthL", &ReverbEngine::echoFadeLengthL },
        { "echoDelayR", &ReverbEngine::echoDelayR },
        { "echoFadeFromR", &ReverbEngine::echoFadeFromR },
        { "echoFadeToR", &ReverbEngine::echoFadeToR },
        { "echoFadeRemainingR", &ReverbEngine::echoFadeRemainingR },
        { "echoFadeLengthR", &ReverbEngine::echoFadeLengthR },
        { "preDelayMask", &ReverbEngine::preDelayMask },
        { "preDelayWriteIndex", &ReverbEngine::preDelayWriteIndex },
        { "preDelayFadeRemaining", &ReverbEngine::preDelayFadeRemaining },
        { "preDelayFadeLength", &ReverbEngine::preDelayFadeLength },
        { "earlyMask", &ReverbEngine::earlyMask },
        { "earlyWriteIndex", &ReverbEngine::earlyWriteIndex },
    };

    for (const auto& [field, member] : ints)
        EXPECT_EQ (a.*member, b.*member) << field;

    // The three flags are compared directly, so a failure names them only through the expression
    // googletest prints.
    EXPECT_EQ (a.talkOn, b.talkOn);
    EXPECT_EQ (a.deEssActive, b.deEssActive);
    EXPECT_EQ (a.deEssRecent, b.deEssRecent);

    const std::pair<const char*, BiquadCoeffs ReverbEngine::*> coeffs[] = {
        { "sendHighPass", &ReverbEngine::sendHighPass },
        { "detectorBandPass", &ReverbEngine::detectorBandPass },
        { "detectorLowPass", &ReverbEngine::detectorLowPass },
        { "deEssEq", &ReverbEngine::deEssEq },
        { "echoHighPass", &ReverbEngine::echoHighPass },
        { "echoLowPass", &ReverbEngine::echoLowPass },
        { "tiltLowShelf", &ReverbEngine::tiltLowShelf },
        { "tiltHighShelf", &ReverbEngine::tiltHighShelf },
    };

    for (const auto& [field, member] : coeffs)
        expectSameCoeffs (a.*member, b.*member, field);

    const std::pair<const char*, BiquadState ReverbEngine::*> states[] = {
        { "sendHighPassState", &ReverbEngine::sendHighPassState },
        { "detectorBandPassState", &ReverbEngine::detectorBandPassState },
        { "detectorLowPassState", &ReverbEngine::detectorLowPassState },
        { "deEssEqState", &ReverbEngine::deEssEqState },
        { "echoHighPassStateL", &ReverbEngine::echoHighPassStateL },
        { "echoLowPassStateL", &ReverbEngine::echoLowPassStateL },
        { "echoHighPassStateR", &ReverbEngine::echoHighPassStateR },
        { "echoLowPassStateR", &ReverbEngine::echoLowPassStateR },
        { "tiltLowStateL", &ReverbEngine::tiltLowStateL },
        { "tiltHighStateL", &ReverbEngine::tiltHighStateL },
        { "tiltLowStateR", &ReverbEngine::tiltLowStateR },
        { "tiltHighStateR", &ReverbEngine::tiltHighStateR },
    };

    for (const auto& [field, member] : states)
        expectSameState (a.*member, b.*member, field);

    const std::pair<const char*, std::vector<double> ReverbEngine::*> lines[] = {
        { "echoLineL", &ReverbEngine::echoLineL },
        { "echoLineR", &ReverbEngine::echoLineR },
        { "preDelayLine", &ReverbEngine::preDelayLine },
        { "earlyLine", &ReverbEngine::earlyLine },
    };

    for (const auto& [field, member] : lines)
        EXPECT_TRUE (sameValues (a.*member, b.*member)) << field;

    expectSameStages (a.inputAllpassL, b.inputAllpassL, "inputAllpassL");
    expectSameStages (a.inputAllpassR, b.inputAllpassR, "inputAllpassR");

    // Scene-indexed members are walked for all numScenes scenes, each labelled with its index in
    // failure messages.
    for (std::size_t s = 0; s < (std::size_t) numScenes; ++s)
    {
        const std::string scene = "scene " + std::to_string (s);
        EXPECT_TRUE (sameBits (a.sceneWetGain[s], b.sceneWetGain[s])) << scene << " sceneWetGain";

        // ASSERT_EQ returns from expectSameEngine on a tap-count mismatch, because the loop below
        // indexes b's taps with a's count. The remaining scenes, networks and diffusers then go
        // unchecked.
        ASSERT_EQ (a.earlyTapsL[s].size(), b.earlyTapsL[s].size()) << scene;
        ASSERT_EQ (a.earlyTapsR[s].size(), b.earlyTapsR[s].size()) << scene;

        for (std::size_t j = 0; j < a.earlyTapsL[s].size(); ++j)
        {
            // A tap matches only if both its time and its gain have identical bits.
            EXPECT_TRUE (sameBits (a.earlyTapsL[s][j].timeSeconds, b.earlyTapsL[s][j].timeSeconds) && sameBits (a.earlyTapsL[s][j].gain, b.earlyTapsL[s][j].gain)) << scene << " left tap " << j;
            EXPECT_TRUE (sameBits (a.earlyTapsR[s][j].timeSeconds, b.earlyTapsR[s][j].timeSeconds) && sameBits (a.earlyTapsR[s][j].gain, b.earlyTapsR[s][j].gain)) << scene << " right tap " << j;
        }

        expectSameNetwork (a.fdn[s], b.fdn[s], scene + " network");
        expectSameStages (a.diffusers[s].stages, b.diffusers[s].stages, scene + " diffuser");
    }
}
