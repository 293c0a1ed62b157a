#pragma once

#include "kit/ParvolundKnob.h"

/** The editor's knob: the kit's rotary knob with the product's own look (a thick track arc, an
    accent value arc, a shaded round body with a pointer line and the value text in its middle).
    Everything else (rotary set-up, accent colour, value text, arc origin and the inline value
    editor) is the kit knob's. The editor panel owns five. Message thread only. */
class GsKnob : public ParvolundKnob
{
public:
    /** accentKindToUse: a ParvolundKnob::AccentKind entry. */
    explicit GsKnob (int accentKindToUse);
    ~GsKnob() override;

    void paint (juce::Graphics& g) override;

    // The look, fixed at construction.
    const juce::Colour trackColour { 0xff26303b };
    const juce::Colour trackDisabledColour { 0xff1f262f };
    const juce::Colour bodyInnerColour { 0xff2a323c }; // the body's highlight, up and to the left
    const juce::Colour bodyOuterColour { 0xff141a21 }; // the body's edge, down and to the right
    const juce::Colour bodyOutlineColour { 0xff3a4450 };
    const juce::Colour disabledFillColour { 0xff12171d };
    const juce::Colour disabledOutlineColour { 0xff262e38 };
    const juce::Colour pointerColour { 0xffe8e8e8 };
    const juce::Colour textColour { 0xffe8e8e8 };
    const float trackWidth = 6.0f; // of the track and the value arc
    const float inset = 8.0f; // arc radius = half the smaller side minus this
    const float bodyRatio = 0.78f; // body radius / arc radius
    const float textRatio = 0.42f; // value-text height / arc radius, never below 12 px

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GsKnob)
};
