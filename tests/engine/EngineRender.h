#pragma once

#include "engine/ReverbEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

// Engines set up the way the processor sets them up, renders of float signals through process,
// and the test signals that the wet-path tests feed them.

inline ReverbSettings makeSettings (int scene, double space, double size, double tone, double echo, double clear, bool talk = false)
{
    ReverbSettings s;
    s.scene = scene;
    s.space = space;
    s.size = size;
    s.tone = tone;
    s.echo = echo;
    s.clear = clear;
    s.talk = talk;
    return s;
}

/** prepare, setParameters, reset: what prepareToPlay does. */
inline ReverbEngine engineWith (const ReverbSettings& settings, double sampleRate = 48000.0)
{
    ReverbEngine engine;
    engine.prepare (sampleRate);
    engine.setParameters (settings);
    engine.reset();
    return engine;
}

struct StereoRender
{
    std::vector<float> left, right;
};

/** Runs input through process in blocks of blockSize (0: one call). An empty inputRight means a
    mono voice; stereoOut false means no right output (right stays empty). */
inline StereoRender render (ReverbEngine& engine, const std::vector<float>& inputLeft, const std::vector<float>& inputRight, bool stereoOut, int blockSize = 0)
{
    const int n = (int) inputLeft.size();
    StereoRender out;
    out.left.assign ((std::size_t) n, 0.0f);

    if (stereoOut)
        out.right.assign ((std::size_t) n, 0.0f);

    const int step = blockSize > 0 ? blockSize : std::max (n, 1);

    for (int start = 0; start < n; start += step)
    {
        const int count = std::min (step, n - start);
        engine.process (inputLeft.data() + start,
                        inputRight.empty() ? nullptr : inputRight.data() + start,
                        out.left.data() + start,
                        stereoOut ? out.right.data() + start : nullptr,
                        count);
    }

    return out;
}

inline bool sameFloats (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0);
}

inline bool allZero (const std::vector<float>& values, std::size_t from = 0)
{
    for (std::size_t i = from; i < values.size(); ++i)
        if (values[i] != 0.0f)
            return false;

    return true;
}

/** Index of the first sample that is not exactly 0, or -1. */
inline long firstNonZero (const std::vector<float>& values)
{
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] != 0.0f)
            return (long) i;

    return -1;
}

inline std::vector<float> impulse (std::size_t length, std::size_t at = 0, float amplitude = 1.0f)
{
    std::vector<float> x (length, 0.0f);

    if (at < length)
        x[at] = amplitude;

    return x;
}

inline std::vector<float> sine (std::size_t length, double frequencyHz, double amplitude, double sampleRate = 48000.0)
{
    std::vector<float> x (length);

    for (std::size_t i = 0; i < length; ++i)
        x[i] = (float) (amplitude * std::sin (2.0 * 3.141592653589793 * frequencyHz * (double) i / sampleRate));

    return x;
}

/** A uniform value in [-1, 1) from one generator output, the same on every standard library
    (the library's distributions are not). */
inline double uniformNoise (std::mt19937& generator)
{
    return (double) generator() / 2147483648.0 - 1.0;
}

/** Something like a sung vowel followed by a sibilant: 60 ms of harmonics of 180 Hz with a
    falling spectrum, then 40 ms of noise made bright by a first difference, then silence. */
inline std::vector<float> voiceLikeBurst (std::size_t length, std::size_t at, std::uint32_t seed = 7u)
{
    constexpr double sampleRate = 48000.0;
    std::vector<float> x (length, 0.0f);
    std::mt19937 generator (seed);
    const std::size_t vowel = 2880;
    const std::size_t sibilant = 1920;
    double previous = 0.0;

    for (std::size_t i = 0; i < vowel + sibilant && at + i < length; ++i)
    {
        double value = 0.0;

        if (i < vowel)
        {
            for (int h = 1; h <= 12; ++h)
                value += 0.3 / h * std::sin (2.0 * 3.141592653589793 * 180.0 * h * (double) i / sampleRate);
        }
        else
        {
            const double noise = 0.25 * uniformNoise (generator);
            value = noise - previous;
            previous = noise;
        }

        x[at + i] = (float) value;
    }

    return x;
}

template <typename Predicate>
bool anyOf (const std::vector<double>& values, Predicate&& predicate)
{
    for (double v : values)
        if (predicate (v))
            return true;

    return false;
}
