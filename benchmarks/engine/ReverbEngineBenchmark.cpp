#include "BenchmarkScenes.h"

#include "engine/ReverbEngine.h"

#include <benchmark/benchmark.h>

namespace
{
ReverbSettings sceneSettings (int scene)
{
    ReverbSettings settings;
    settings.scene = scene;
    return settings;
}
} // namespace

// A repeated prepare at 48 kHz with the given scene active: the lines keep their storage, so
// this is the cost of rebuilding and silencing everything.
static void reverbEnginePrepare (benchmark::State& state)
{
    const int scene = (int) state.range (0);
    ReverbEngine engine;
    engine.setParameters (sceneSettings (scene));
    engine.prepare (48000.0);

    for (auto _ : state)
    {
        engine.prepare (48000.0);
        benchmark::ClobberMemory();
    }

    state.SetLabel (benchmarkSceneNames[scene]);
}

BENCHMARK (reverbEnginePrepare)->DenseRange (0, numScenes - 1)->Unit (benchmark::kMicrosecond);

// The first prepare of a new engine, allocations included.
static void reverbEngineFirstPrepare (benchmark::State& state)
{
    const int scene = (int) state.range (0);

    for (auto _ : state)
    {
        ReverbEngine engine;
        engine.setParameters (sceneSettings (scene));
        engine.prepare (48000.0);
        benchmark::DoNotOptimize (engine.fdn[(std::size_t) scene].lines[0].buffer.data());
    }

    state.SetLabel (benchmarkSceneNames[scene]);
}

BENCHMARK (reverbEngineFirstPrepare)->DenseRange (0, numScenes - 1)->Unit (benchmark::kMicrosecond);
