#pragma once

#include "kit/PresetBar.h"
#include "tests/kit/RecordingGraphics.h"
#include "tests/support/MouseEvents.h"
#include "tests/support/Pixels.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace presetbartest
{
/** The names of the product's fourteen factory presets, in their order. */
inline std::vector<juce::String> productFactoryNames()
{
    return { "DEFAULT", "NATURAL", "BALLAD", "UPTEMPO", "KARAOKE", "KARAOKE BOX", "LIVE HOUSE", "ROCK", "ACOUSTIC", "ANISONG", "CITY POP", "CHAT & SING", "CONCERT", "STREAM SONG" };
}

/** Thrown by the source's wildcard query when a test wants to see a file dialog's flow reach the
    point where the dialog would open: no dialog can open without a display. */
struct DialogWouldOpen : std::runtime_error
{
    DialogWouldOpen() : std::runtime_error ("a file dialog would open now") {}
};

/** A preset source whose answers a test sets freely and which records what the bar asks of it.
    By default it answers like the product's source: fourteen factory presets, the first current,
    no user presets and no preset files. */
class TestPresetSource : public parvolund::PresetSource
{
public:
    std::vector<juce::String> factoryNames = productFactoryNames();
    std::vector<juce::String> userNames;
    int current = 0;
    std::optional<int> numPresetsAnswer;
    std::optional<int> numFactoryPresetsAnswer;
    std::optional<juce::String> currentNameAnswer;
    bool userPresets = false;
    bool fileExchange = false;
    bool modified = false;
    bool saveAnswer = true;
    bool deleteAnswer = true;
    bool importAnswer = true;
    bool stopBeforeDialogs = false;

    std::vector<int> loads;
    std::vector<juce::String> saves;
    int deletes = 0;
    std::vector<juce::File> exports;
    std::vector<juce::File> imports;
    mutable std::vector<juce::String> dialogQueries;
    mutable std::atomic<int> queries { 0 };
    mutable std::atomic<bool> queriedOffMessageThread { false };

    /** Makes the source keep these user presets and exchange preset files. */
    void enableUserPresetsAndFiles (std::vector<juce::String> names)
    {
        userPresets = true;
        fileExchange = true;
        userNames = std::move (names);
    }

    int getNumPresets() const override
    {
        noteQuery();
        return numPresetsAnswer.value_or ((int) (factoryNames.size() + userNames.size()));
    }

    int getNumFactoryPresets() const override
    {
        noteQuery();
        return numFactoryPresetsAnswer.value_or ((int) factoryNames.size());
    }

    int getCurrentPresetIndex() const override
    {
        noteQuery();
        return current;
    }

    juce::String getPresetName (int index) const override
    {
        noteQuery();
        const auto factoryCount = (int) factoryNames.size();

        if (index >= 0 && index < factoryCount)
            return factoryNames[(size_t) index];

        if (index >= factoryCount && index < factoryCount + (int) userNames.size())
            return userNames[(size_t) (index - factoryCount)];

        return {};
    }

    juce::String getCurrentPresetName() const override
    {
        noteQuery();
        dialogQueries.push_back ("name");
        return currentNameAnswer.value_or (getPresetName (current));
    }

    bool isFactoryPreset (int index) const override
    {
        noteQuery();
        return index >= 0 && index < (int) factoryNames.size();
    }

    void loadPreset (int index) override
    {
        loads.push_back (index);

        if (index >= 0 && index < (int) (factoryNames.size() + userNames.size()))
            current = index;

        if (onChange)
            onChange();
    }

    bool saveUserPreset (const juce::String& name) override
    {
        saves.push_back (name);
        return saveAnswer;
    }

    bool deleteCurrentPreset() override
    {
        ++deletes;
        return deleteAnswer;
    }

    bool isCurrentPresetModified() const override
    {
        noteQuery();
        return modified;
    }

    bool supportsUserPresets() const override
    {
        noteQuery();
        return userPresets;
    }

    bool supportsFileImportExport() const override
    {
        noteQuery();
        return fileExchange;
    }

    bool exportPresetToFile (const juce::File& file) override
    {
        exports.push_back (file);
        return true;
    }

    bool importPresetFromFile (const juce::File& file) override
    {
        imports.push_back (file);
        return importAnswer;
    }

    juce::String getPresetFileWildcard() const override
    {
        noteQuery();
        dialogQueries.push_back ("wildcard");

        if (stopBeforeDialogs)
            throw DialogWouldOpen();

        return "*.testpreset";
    }

private:
    void noteQuery() const
    {
        ++queries;

        if (! juce::MessageManager::existsAndIsCurrentThread())
            queriedOffMessageThread = true;
    }
};

/** The bar's children in the order the bar adds them. */
enum ChildIndex
{
    lcdChild = 0,
    prevChild,
    nextChild,
    saveChild,
    deleteChild,
    yesChild,
    noChild,
    editorChild,
    labelChild,
    numChildren
};

inline juce::Component& child (juce::Component& bar, ChildIndex index)
{
    auto* component = bar.getChildComponent ((int) index);
    EXPECT_NE (component, nullptr);
    return *component;
}

inline juce::TextEditor& nameEditorOf (juce::Component& bar)
{
    return dynamic_cast<juce::TextEditor&> (child (bar, editorChild));
}

inline juce::Label& confirmLabelOf (juce::Component& bar)
{
    return dynamic_cast<juce::Label&> (child (bar, labelChild));
}

inline juce::Button& buttonOf (juce::Component& bar, ChildIndex index)
{
    return dynamic_cast<juce::Button&> (child (bar, index));
}

/** One glyph as drawn: its position, the font's height and the colour it was filled with. */
struct DrawnGlyph
{
    int glyph;
    float x, y;
    float fontHeight;
    juce::Colour colour;
};

/** The glyphs that a recording context has seen drawn, in order, as the bar's tests read them. */
inline std::vector<DrawnGlyph> drawnGlyphs (const RecordingGraphics& context)
{
    std::vector<DrawnGlyph> glyphs;

    for (const auto& glyph : context.glyphs)
        glyphs.push_back ({ glyph.glyphNumber, glyph.transform.getTranslationX(), glyph.transform.getTranslationY(), glyph.font.getHeight(), glyph.fill.colour });

    return glyphs;
}

/** A component painted on its own into a transparent image of its size, with its glyphs. */
struct Rendering
{
    juce::Image image;
    std::vector<DrawnGlyph> glyphs;

    std::vector<DrawnGlyph> glyphsOfHeight (float height) const
    {
        std::vector<DrawnGlyph> result;

        for (const auto& glyph : glyphs)
            if (std::abs (glyph.fontHeight - height) < 0.01f)
                result.push_back (glyph);

        return result;
    }
};

inline Rendering render (juce::Component& component)
{
    RecordingCanvas canvas (component.getWidth(), component.getHeight());
    component.paintEntireComponent (canvas.g, false);
    return { canvas.image, drawnGlyphs (canvas.context) };
}

/** True when two colours differ by at most the tolerance in every channel; the bar's drawing
    tests allow 3 by default. */
inline bool isCloseTo (juce::Colour actual, juce::Colour expected, int tolerance = 3)
{
    return pixels::near (actual, expected, tolerance);
}

inline juce::String describe (juce::Colour colour)
{
    return "0x" + colour.toDisplayString (true);
}

/** A mouse event on the component at its centre, as the framework would deliver it. */
inline juce::MouseEvent mouseEventOn (juce::Component& component)
{
    const auto centre = component.getLocalBounds().getCentre().toFloat();
    return makeMouseEvent (&component, centre, centre, {}, 1, false);
}
} // namespace presetbartest
