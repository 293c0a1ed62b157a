#pragma once

#include "editor/GloamspirePanel.h"

#include <juce_audio_processors/juce_audio_processors.h>

class GloamspireProcessor;

/** The plug-in's editor window: 800 x 488 pixels, not resizable, showing the panel's 720 x 440
    design space at the uniform scale 10/9. The processor's createEditor builds one for each view
    the host opens; closing the view destroys it while the processor lives on. Message thread. */
class GloamspireEditor : public juce::AudioProcessorEditor
{
public:
    /** The window's fixed size, and the scale that takes the panel's design space to it. */
    static constexpr int windowWidth = 800;
    static constexpr int windowHeight = 488;
    static constexpr float panelScale = 1.1111112f;

    explicit GloamspireEditor (GloamspireProcessor& processorToUse);
    ~GloamspireEditor() override;

    /** The panel keeps its place and scale whatever the window does. */
    void resized() override;

private:
    GloamspirePanel panel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GloamspireEditor)
};
