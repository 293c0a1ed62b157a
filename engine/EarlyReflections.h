#pragma once

#include <vector>

/** One early reflection of one channel: when it arrives (at size 50; the wet path scales the time
    with the size) and its signed gain. ReverbEngine keeps a left and a right list per scene,
    built by prepare and read on the audio thread. */
struct EarlyReflectionTap
{
    double timeSeconds = 0.0;
    double gain = 0.0;
};

/** Fills the left and right tap lists of one scene from its profile and a generator seeded with
    the scene's own seed, so every build gives the same taps. Scenes without early reflections get
    two empty lists. Allocates. */
void buildEarlyReflectionTaps (int scene, std::vector<EarlyReflectionTap>& left, std::vector<EarlyReflectionTap>& right);
