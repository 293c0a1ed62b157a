#include "editor/GloamspireEditor.h"

#include "processor/GloamspireProcessor.h"

GloamspireEditor::GloamspireEditor (GloamspireProcessor& processorToUse)
    : juce::AudioProcessorEditor (processorToUse),
      panel (processorToUse)
{
    addAndMakeVisible (panel);

    // The single-precision value nearest to 10/9: the 720 x 440 design space covers 800 x 488.9,
    // and the last 0.9 pixel row lies outside the window.
    panel.setTransform (juce::AffineTransform::scale (panelScale));

    setSize (windowWidth, windowHeight);
    setResizable (false, false);
}

GloamspireEditor::~GloamspireEditor() = default;

void GloamspireEditor::resized() {}
