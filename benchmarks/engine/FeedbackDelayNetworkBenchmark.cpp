#include "BenchmarkScenes.h"

#include "engine/ReverbEngine.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

// One scene's delay network at 48 kHz with its shape at size 50 and tone 50, fed with noise in
// blocks of 128 samples, as the engine runs it: the cost of one sample of late reverberation.
static void feedbackDelayNetworkProcessBlock (benchmark::State& state)
{
    constexpr int blockSize = 128;
    const int scene = (int) state.range (0);

    ReverbEngine engine;
    engine.prepare (48000.0);
    engine.activeScene = scene;
    engine.updateReverbShape (50.0, 50.0);
    FeedbackDelayNetwork network = engine.fdn[(std::size_t) scene];

    std::mt19937 generator (1u);
    std::uniform_real_distribution<double> noise (-0.5, 0.5);
    std::vector<double> input (4096), left (blockSize), right (blockSize);

    for (auto& x : input)
        x = noise (generator);

    std::size_t start = 0;

    for (auto _ : state)
    {
        network.processBlock (input.data() + start, left.data(), right.data(), blockSize);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
        start = (start + blockSize) % (input.size() - blockSize);
    }

    state.counters["time_per_sample"] = benchmark::Counter ((double) state.iterations() * blockSize, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel (benchmarkSceneNames[scene]);
}

BENCHMARK (feedbackDelayNetworkProcessBlock)->DenseRange (0, numScenes - 1);
