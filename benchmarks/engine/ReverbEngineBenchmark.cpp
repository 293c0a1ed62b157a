#include "BenchmarkScenes.h"

#include "engine/ReverbEngine.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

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

namespace
{
constexpr int benchmarkRate = 48000;

/** A second of a stereo voice-like signal: harmonics of a gliding fundamental with a sibilant
    noise burst and short pauses, slightly different on the two channels. */
struct BenchmarkVoice
{
    std::vector<float> left, right;

    BenchmarkVoice()
        : left ((std::size_t) benchmarkRate), right ((std::size_t) benchmarkRate)
    {
        std::mt19937 generator (5u);
        double phase = 0.0;

        for (std::size_t i = 0; i < left.size(); ++i)
        {
            const double t = (double) i / benchmarkRate;
            phase += 2.0 * 3.141592653589793 * (160.0 + 40.0 * t) / benchmarkRate;
            double vowel = 0.0;

            for (int h = 1; h <= 10; ++h)
                vowel += 0.25 / h * std::sin (h * phase);

            const double noise = (double) generator() / 2147483648.0 - 1.0;
            const double envelope = (i % 12000) < 9000 ? 1.0 : 0.0;
            const double sibilant = (i % 12000) >= 7000 && (i % 12000) < 9000 ? 0.2 * noise : 0.0;
            left[i] = (float) (envelope * (vowel + sibilant));
            right[i] = (float) (envelope * (0.9 * vowel + sibilant));
        }
    }
};

/** process on blocks of state.range(1) samples at 48 kHz for scene state.range(0), on the voice
    (state.range(2) = 1) or on silence, with version state.range(3) of the vector code (0 baseline,
    1 AVX2, 2 AVX-512); the counter is the time per stereo frame. */
void reverbEngineProcess (benchmark::State& state)
{
    const int scene = (int) state.range (0);
    const int blockSize = (int) state.range (1);
    const bool signal = state.range (2) != 0;
    const auto version = (VectorInstructions) state.range (3);

    if (version > fastestVectorInstructions())
    {
        state.SkipWithError ("this processor lacks that version");
        return;
    }

    static const BenchmarkVoice voice;
    const std::vector<float> silence ((std::size_t) benchmarkRate, 0.0f);
    const std::vector<float>& inL = signal ? voice.left : silence;
    const std::vector<float>& inR = signal ? voice.right : silence;
    std::vector<float> outL ((std::size_t) blockSize), outR ((std::size_t) blockSize);

    ReverbEngine engine;
    engine.vectorInstructions = version;
    engine.prepare (benchmarkRate);
    engine.setParameters (sceneSettings (scene));
    engine.reset();

    // Run a second first, so the lines are full of sound (or have settled into silence).
    std::size_t position = 0;

    for (int i = 0; i < benchmarkRate / blockSize; ++i)
    {
        engine.process (inL.data() + position, inR.data() + position, outL.data(), outR.data(), blockSize);
        position = (position + (std::size_t) blockSize) % (inL.size() - (std::size_t) blockSize);
    }

    for (auto _ : state)
    {
        engine.process (inL.data() + position, inR.data() + position, outL.data(), outR.data(), blockSize);
        benchmark::DoNotOptimize (outL.data());
        benchmark::DoNotOptimize (outR.data());
        benchmark::ClobberMemory();
        position = (position + (std::size_t) blockSize) % (inL.size() - (std::size_t) blockSize);
    }

    const double frames = (double) state.iterations() * blockSize;
    state.counters["time_per_frame"] = benchmark::Counter (frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    static const char* const versionNames[] = { " SSE2", " AVX2", " AVX-512" };
    state.SetLabel (std::string (benchmarkSceneNames[scene]) + (signal ? " signal" : " silence") + versionNames[(int) version]);
}
} // namespace

BENCHMARK (reverbEngineProcess)->ArgsProduct ({ benchmark::CreateDenseRange (0, numScenes - 1, 1), { 64, 512 }, { 1, 0 }, { 0, 1, 2 } })->ArgNames ({ "scene", "block", "signal", "version" });
