#include "BenchmarkScenes.h"

#include "engine/ReverbEngine.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

// One scene's delay network at 48 kHz with its shape at size 50 and tone 50, fed with noise:
// the cost of one sample of late reverberation.
static void feedbackDelayNetworkProcessSample (benchmark::State& state)
{
    const int scene = (int) state.range (0);

    ReverbEngine engine;
    engine.prepare (48000.0);
    engine.activeScene = scene;
    engine.updateReverbShape (50.0, 50.0);
    FeedbackDelayNetwork network = engine.fdn[(std::size_t) scene];

    std::mt19937 generator (1u);
    std::uniform_real_distribution<double> noise (-0.5, 0.5);
    std::vector<double> input (4096);

    for (auto& x : input)
        x = noise (generator);

    std::size_t i = 0;

    for (auto _ : state)
    {
        double left = 0.0, right = 0.0;
        network.processSample (input[i], left, right);
        benchmark::DoNotOptimize (left);
        benchmark::DoNotOptimize (right);
        i = (i + 1) & (input.size() - 1);
    }

    state.SetItemsProcessed (state.iterations());
    state.SetLabel (benchmarkSceneNames[scene]);
}

BENCHMARK (feedbackDelayNetworkProcessSample)->DenseRange (0, numScenes - 1);
