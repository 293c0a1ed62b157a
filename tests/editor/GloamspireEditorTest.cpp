#include "editor/GloamspireEditor.h"
#include "processor/GloamspireProcessor.h"
#include "tests/support/MessagePump.h"
#include "tests/support/Pixels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
/** An editor opened and closed as a host does it: through the processor, which must be told
    before its editor goes away. */
struct OpenEditor
{
    explicit OpenEditor (GloamspireProcessor& processorToUse)
        : processor (processorToUse),
          editor (processor.createEditorIfNeeded())
    {
    }

    ~OpenEditor()
    {
        processor.editorBeingDeleted (editor.get());
        editor.reset();
    }

    GloamspireProcessor& processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

TEST (GloamspireEditor, IsAFixed800By488WindowShowingThePanelScaledByTenNinths)
{
    GloamspireProcessor processor;
    const OpenEditor open (processor);
    auto* editor = dynamic_cast<GloamspireEditor*> (open.editor.get());
    ASSERT_NE (editor, nullptr);

    EXPECT_EQ (editor->getWidth(), 800);
    EXPECT_EQ (editor->getHeight(), 488);
    EXPECT_FALSE (editor->isResizable());
    EXPECT_FALSE (editor->resizableCorner != nullptr && editor->resizableCorner->isVisible());

    // The panel is the editor's only child: 720 x 440 at (0, 0) under a uniform scale.
    ASSERT_EQ (editor->getNumChildComponents(), 1);
    auto* panel = dynamic_cast<GloamspirePanel*> (editor->getChildComponent (0));
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (0, 0, 720, 440));

    const auto transform = panel->getTransform();
    juce::uint32 bits = 0;
    std::memcpy (&bits, &transform.mat00, sizeof (bits));
    EXPECT_EQ (bits, 0x3f8e38e4u);
    EXPECT_EQ (transform.mat11, transform.mat00);
    EXPECT_EQ (transform.mat01, 0.0f);
    EXPECT_EQ (transform.mat10, 0.0f);
    EXPECT_EQ (transform.mat02, 0.0f);
    EXPECT_EQ (transform.mat12, 0.0f);

    // The design space covers the whole window; its last 0.9 pixel row lies outside.
    const auto farCorner = editor->getLocalPoint (panel, juce::Point<float> (720.0f, 440.0f));
    EXPECT_NEAR (farCorner.x, 800.0f, 1e-3f);
    EXPECT_NEAR (farCorner.y, 4400.0f / 9.0f, 1e-3f);

    // A host's attempt to resize changes nothing in the panel.
    editor->setSize (1000, 600);
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (0, 0, 720, 440));
    EXPECT_EQ (panel->getTransform(), transform);
}

TEST (GloamspireEditor, CoversEveryPixelOfItsWindow)
{
    GloamspireProcessor processor;
    const OpenEditor open (processor);
    ASSERT_NE (open.editor, nullptr);

    const auto image = pixels::snapshot (*open.editor);

    // Only the resampling at the cache's right edge lets the backdrop show a little.
    int lowest = 255;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            lowest = juce::jmin (lowest, static_cast<int> (image.getPixelAt (x, y).getAlpha()));

    EXPECT_GE (lowest, 250);
}

TEST (GloamspireEditor, OpensAgainAfterClosingWhileTheProcessorLivesOn)
{
    GloamspireProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;

    for (int opening = 0; opening < 3; ++opening)
    {
        SCOPED_TRACE (opening);
        {
            const OpenEditor open (processor);
            ASSERT_NE (dynamic_cast<GloamspireEditor*> (open.editor.get()), nullptr);
            EXPECT_EQ (processor.getActiveEditor(), open.editor.get());

            buffer.clear();
            processor.processBlock (buffer, midi);
            dispatchPendingMessages();
        }

        EXPECT_EQ (processor.getActiveEditor(), nullptr);
    }

    processor.releaseResources();
}
} // namespace
