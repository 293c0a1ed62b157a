#include "BenchmarkScenes.h"

#include "engine/ReverbEngine.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

// One scene's delay network at 48 kHz with its shape at size 50 and tone 50, fed with noise in
// blocks of 128 samples, as the engine runs it: the cost of one sample of late reverberation,
// with each version of the vector code this processor runs (0 baseline, 1 AVX2, 2 AVX-512).
static void feedbackDelayNetworkProcessBlock (benchmark::State& state)
{
    constexpr int blockSize = 128;
    const int scene = (int) state.range (0);
    const auto version = (VectorInstructions) state.range (1);

    if (version > fastestVectorInstructions())
    {
        state.SkipWithError ("this processor lacks that version");
        return;
    }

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
        network.processBlockWith (version, input.data() + start, left.data(), right.data(), blockSize);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
        start = (start + blockSize) % (input.size() - blockSize);
    }

    state.counters["time_per_sample"] = benchmark::Counter ((double) state.iterations() * blockSize, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel (benchmarkSceneNames[scene]);
}

BENCHMARK (feedbackDelayNetworkProcessBlock)->ArgsProduct ({ benchmark::CreateDenseRange (0, numScenes - 1, 1), { 0, 1, 2 } })->ArgNames ({ "scene", "version" });
