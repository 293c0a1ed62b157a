#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** Where everything sits on the editor panel, as (x, y, width, height) in its fixed 720 x 440
    design space. The panel's layout, its hover regions and its background drawing all read these,
    so that a control and the region that explains it never drift apart. */
namespace Layout
{
// The five knobs stand in one row, 84 pixels apart.
inline const juce::Rectangle<int> spaceKnob { 208, 262, 80, 80 };
inline const juce::Rectangle<int> sizeKnob { 292, 262, 80, 80 };
inline const juce::Rectangle<int> toneKnob { 376, 262, 80, 80 };
inline const juce::Rectangle<int> echoKnob { 460, 262, 80, 80 };
inline const juce::Rectangle<int> clearKnob { 544, 262, 80, 80 };

inline const juce::Rectangle<int> spaceLabel { 208, 352, 80, 18 };
inline const juce::Rectangle<int> sizeLabel { 292, 352, 80, 18 };
inline const juce::Rectangle<int> toneLabel { 376, 352, 80, 18 };
inline const juce::Rectangle<int> echoLabel { 460, 352, 80, 18 };
inline const juce::Rectangle<int> clearLabel { 544, 352, 80, 18 };

inline const juce::Rectangle<int> spaceSubLabel { 208, 370, 80, 16 };
inline const juce::Rectangle<int> sizeSubLabel { 292, 370, 80, 16 };
inline const juce::Rectangle<int> toneSubLabel { 376, 370, 80, 16 };
inline const juce::Rectangle<int> echoSubLabel { 460, 370, 80, 16 };
inline const juce::Rectangle<int> clearSubLabel { 544, 370, 80, 16 };

/** One button per scene-table row, in three rows of two, 60 pixels apart. */
inline const std::array<juce::Rectangle<int>, 6> sceneButtons { {
    { 20, 128, 76, 52 },
    { 104, 128, 76, 52 },
    { 20, 188, 76, 52 },
    { 104, 188, 76, 52 },
    { 20, 248, 76, 52 },
    { 104, 248, 76, 52 },
} };

inline const juce::Rectangle<int> cathedralProBadge { 64, 249, 30, 14 };
inline const juce::Rectangle<int> dreamProBadge { 148, 249, 30, 14 };
inline const juce::Rectangle<int> clearProBadge { 584, 392, 40, 20 };

inline const juce::Rectangle<int> talkButton { 604, 8, 104, 28 };
inline const juce::Rectangle<int> reverbView { 208, 124, 416, 120 };
inline const juce::Rectangle<int> outMeter { 656, 124, 40, 260 };
inline const juce::Rectangle<int> infoBar { 12, 48, 696, 32 };
inline const juce::Rectangle<int> presetBar { 266, 10, 288, 24 };

inline const juce::Rectangle<int> sceneCard { 12, 92, 176, 336 };
inline const juce::Rectangle<int> stageCard { 196, 92, 440, 336 };
inline const juce::Rectangle<int> outCard { 644, 92, 64, 336 };

inline const juce::Rectangle<int> outLabel { 644, 392, 64, 16 };
inline const juce::Rectangle<int> sceneDescription { 20, 308, 160, 56 };
inline const juce::Rectangle<int> modelLabel { 20, 380, 160, 32 };
inline const juce::Rectangle<int> version { 178, 4, 60, 14 };
} // namespace Layout
