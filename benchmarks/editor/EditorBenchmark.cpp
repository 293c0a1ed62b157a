#include "editor/GloamspireEditor.h"
#include "processor/GloamspireProcessor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{
// Where the panel's always-repainted children lie in the 800 x 488 window: the reverb view
// (208, 124, 416, 120) and the output meter (656, 124, 40, 260) of the design space, scaled by 10/9.
const juce::Rectangle<int> reverbViewInWindow { 231, 137, 463, 134 };
const juce::Rectangle<int> outMeterInWindow { 728, 137, 46, 290 };

/** A processor that has played a few seconds of a tone, so that its levels and histories are
    those of a singing voice rather than silence. */
void playTone (GloamspireProcessor& processor, int blocks)
{
    processor.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    double phase = 0.0;

    for (int block = 0; block < blocks; ++block)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto sample = static_cast<float> (0.25 * std::sin (phase));
            phase += 2.0 * juce::MathConstants<double>::pi * 220.0 / 48000.0;
            buffer.setSample (0, i, sample);
            buffer.setSample (1, i, sample);
        }

        processor.processBlock (buffer, midi);
    }
}

void closeEditor (GloamspireProcessor& processor, std::unique_ptr<juce::AudioProcessorEditor>& editor)
{
    processor.editorBeingDeleted (editor.get());
    editor.reset();
}
} // namespace

// The host opens the view: the editor and its panel are built (typefaces, children, attachments,
// the 3x background cache, the first tick) and the whole window is painted once.
static void editorOpen (benchmark::State& state)
{
    GloamspireProcessor processor;
    playTone (processor, 400);
    juce::Image window (juce::Image::ARGB, 800, 488, true);

    for (auto _ : state)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        {
            juce::Graphics g (window);
            editor->paintEntireComponent (g, false);
        }
        benchmark::DoNotOptimize (window.getPixelAt (400, 244));

        state.PauseTiming();
        closeEditor (processor, editor);
        state.ResumeTiming();
    }
}

BENCHMARK (editorOpen)->Unit (benchmark::kMillisecond);

// One 33 ms tick of the open editor and the repaint it causes: the reverb view always, the meter
// when the level moved. Audio between ticks (not timed) keeps the level moving.
static void editorTimerTick (benchmark::State& state)
{
    const bool levelMoves = state.range (0) != 0;
    GloamspireProcessor processor;
    playTone (processor, 400);

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    auto* panel = dynamic_cast<GloamspirePanel*> (editor->getChildComponent (0));
    juce::Image window (juce::Image::ARGB, 800, 488, true);

    juce::RectangleList<int> repainted (reverbViewInWindow);
    if (levelMoves)
        repainted.add (outMeterInWindow);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    int block = 0;

    for (auto _ : state)
    {
        if (levelMoves)
        {
            state.PauseTiming();
            buffer.clear();
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const auto sample = 0.05f * static_cast<float> (1 + (block % 7)) * std::sin (0.03f * static_cast<float> (i));
                buffer.setSample (0, i, sample);
                buffer.setSample (1, i, sample);
            }
            processor.processBlock (buffer, midi);
            ++block;
            state.ResumeTiming();
        }

        panel->timerCallback();

        juce::Graphics g (window);
        g.reduceClipRegion (repainted);
        editor->paintEntireComponent (g, false);
        benchmark::DoNotOptimize (window.getPixelAt (400, 200));
    }

    state.SetLabel (levelMoves ? "view and meter" : "view only");
    closeEditor (processor, editor);
}

BENCHMARK (editorTimerTick)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
