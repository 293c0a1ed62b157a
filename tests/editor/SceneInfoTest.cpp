/*
 * Checks the scene table against the processor. It has one row per entry of SceneNames::all, in
 * the same order, and only the rows from index 4 on are proOnly. The scene parameter's four
 * choices must name the first four rows. Every text of every row must be non-null, non-empty and
 * valid UTF-8.
 */
#include "editor/SceneInfo.h"

#include "processor/GloamspireProcessor.h"
#include "processor/ParameterIds.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace
{
TEST (SceneInfo, RowsFollowTheSystemsSceneOrderAndOnlyTheLastTwoAreLocked)
{
    // Asserted first, so the loop below never indexes past either list.
    ASSERT_EQ (static_cast<int> (sceneInfos.size()), SceneNames::count);

    for (size_t i = 0; i < sceneInfos.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_STREQ (sceneInfos[i].name, SceneNames::all[i]);
        EXPECT_EQ (sceneInfos[i].proOnly, i >= 4);
    }
}

TEST (SceneInfo, TheSceneParametersChoicesNameTheFirstFourRows)
{
    GloamspireProcessor processor;
    const auto* scene = dynamic_cast<juce::AudioParameterChoice*> (processor.apvts.getParameter (ParameterIds::scene));
    ASSERT_NE (scene, nullptr);
    // Four choices, matching rows 0 to 3, which are exactly the rows that are not proOnly.
    ASSERT_EQ (scene->choices.size(), 4);

    for (int i = 0; i < scene->choices.size(); ++i)
        EXPECT_EQ (scene->choices[i], sceneInfos[static_cast<size_t> (i)].name);
}

TEST (SceneInfo, EveryTextIsPresentAndValidUtf8)
{
    for (const auto& row : sceneInfos)
    {
        for (const char* text : { row.name, row.nameJa, row.subtitleEn, row.descriptionJa1, row.descriptionJa2, row.descriptionEn1, row.descriptionEn2 })
        {
            SCOPED_TRACE (juce::String (row.name) + ": " + juce::String (juce::CharPointer_UTF8 (text)));
            ASSERT_NE (text, nullptr);
            EXPECT_GT (std::strlen (text), 0u);
            EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (text, std::numeric_limits<int>::max()));
        }
    }

    EXPECT_EQ (juce::String (juce::CharPointer_UTF8 (sceneInfos[4].nameJa)), juce::String (juce::CharPointer_UTF8 ("大聖堂")));
    // length counts characters, not UTF-8 bytes, because juce::String decodes the text.
    EXPECT_EQ (juce::String (juce::CharPointer_UTF8 (sceneInfos[2].nameJa)).length(), 6);
}
} // namespace
