#pragma once

#include "engine/Denormals.h"
#include "engine/VectorInstructions.h"

#include <array>
#include <cstddef>
#include <vector>

/** One Schroeder allpass w[n] = x[n] + g*w[n-L], y[n] = w[n-L] - g*w[n]: unit magnitude at every
    frequency, smearing a sound over time. Owned by ReverbEngine (its scene diffusers and input
    chains); sized by prepare, run and cleared on the audio thread without allocating. */
struct AllpassStage
{
    std::vector<double> buffer; // exactly length values: w[n-L] .. w[n-1], circular
    std::size_t index = 0; // the slot read and then written by the next sample
    std::size_t length = 1; // the delay L in samples, at least 1
    double g = 0.7;

    /** Gives the stage a zero-filled buffer of the given length (at least 1) and the coefficient;
      allocates. */
    void prepare (std::size_t newLength, double newG);

    /** Silences the stage; its length and coefficient stay. */
    void clear();

    double process (double x)
    {
        const double d = buffer[index];
        const double w = d * g + x;
        const double y = d - w * g;
        buffer[index] = flushBelow (w, signalFlushLevel);

        if (++index == length)
            index = 0;

        return flushBelow (y, signalFlushLevel);
    }

    /** count samples through the stage in place, exactly as count calls of process, with the
      given version of the vector code (every version gives the same values). */
    void processRun (double* x, int count, VectorInstructions instructions = fastestVectorInstructions());
};

/** The eight allpasses in series that diffuse one scene's reverb send before it enters the scene's
    delay network. ReverbEngine owns one per scene; only the active scene's runs. */
struct SceneDiffuser
{
    std::array<AllpassStage, 8> stages;

    /** x through stages 0 to 7 in order. */
    double process (double x)
    {
        for (auto& stage : stages)
            x = stage.process (x);

        return x;
    }

    /** count samples through the eight stages in place, exactly as count calls of process. */
    void processRun (double* x, int count, VectorInstructions instructions = fastestVectorInstructions());

    void clear();
};
