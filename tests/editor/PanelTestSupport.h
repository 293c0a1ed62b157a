#pragma once

#include "editor/GloamspirePanel.h"
#include "processor/GloamspireProcessor.h"
#include "tests/kit/RecordingGraphics.h"

#include <gtest/gtest.h>

#include <vector>

/** Helpers of the panel's tests: a processor with a panel on it, its children found as a host's
    accessibility tools find them (by component ID), and the glyphs of a text as the panel's fonts
    set them. */
namespace paneltest
{
/** A fresh processor with the panel on it, as the editor builds it. */
class PanelFixture : public ::testing::Test
{
protected:
    PanelFixture() { panel.setVisible (true); }

    /** The panel's child with this component ID, as its own type; fails the test when absent. */
    template <typename ComponentType>
    ComponentType* child (const juce::String& componentId)
    {
        auto* found = dynamic_cast<ComponentType*> (panel.findChildWithID (componentId));
        EXPECT_NE (found, nullptr) << "no " << componentId << " of the expected type";
        return found;
    }

    juce::AudioParameterChoice& sceneParameter()
    {
        return *dynamic_cast<juce::AudioParameterChoice*> (processor.apvts.getParameter ("scene"));
    }

    /** Sets the scene as a host's automation does, by the choice's position. */
    void hostSetsScene (int choiceIndex)
    {
        auto& scene = sceneParameter();
        scene.setValueNotifyingHost (scene.convertTo0to1 (static_cast<float> (choiceIndex)));
    }

    GloamspireProcessor processor;
    GloamspirePanel panel { processor };
};

/** The glyph numbers of a text in a font, blanks left out (blanks are never drawn). */
inline std::vector<int> glyphsOf (const juce::String& text, const juce::Font& font)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    font.getGlyphPositions (text, glyphs, offsets);

    // One glyph per character: the framework's typefaces set no ligatures.
    EXPECT_EQ (glyphs.size(), text.length());

    std::vector<int> numbers;
    auto character = text.getCharPointer();

    for (int i = 0; i < glyphs.size() && ! character.isEmpty(); ++i, ++character)
        if (! juce::CharacterFunctions::isWhitespace (*character))
            numbers.push_back (glyphs[i]);

    return numbers;
}

/** The recorded glyphs in this colour whose origin (start and baseline) lies in the area. */
inline std::vector<RecordingGraphics::Glyph> glyphsIn (const RecordingGraphics& context, juce::Rectangle<float> area, juce::Colour colour)
{
    std::vector<RecordingGraphics::Glyph> found;

    for (const auto& glyph : context.glyphs)
        if (glyph.fill.isColour() && glyph.fill.colour == colour
            && area.contains (glyph.transform.getTranslationX(), glyph.transform.getTranslationY()))
            found.push_back (glyph);

    return found;
}

inline std::vector<int> numbersOf (const std::vector<RecordingGraphics::Glyph>& glyphs)
{
    std::vector<int> numbers;

    for (const auto& glyph : glyphs)
        numbers.push_back (glyph.glyphNumber);

    return numbers;
}
} // namespace paneltest
