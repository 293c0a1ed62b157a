#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

// The framework's message manager, timers, typefaces and desktop exist for the whole run, as in a
// host, while processors and editors are built and measured.
int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI framework;
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
