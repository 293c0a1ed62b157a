#include "engine/EarlyReflections.h"

#include "engine/SceneProfile.h"
#include "engine/SeededDraws.h"

#include <cmath>
#include <cstdint>
#include <random>

namespace
{
// Each scene seeds its own generator with seedBase + seedStep * scene.
constexpr std::uint32_t seedBase = 0x13370000;
constexpr std::uint32_t seedStep = 257;

/** A random point of the middle 80 % of slot j of the window starting at tmin. */
double tapTime (std::mt19937& generator, int j, double spacing, double tmin)
{
    const double u = uniformUnit (generator);
    return ((u * 0.8 + 0.1) + j) * spacing + tmin;
}
} // namespace

void buildEarlyReflectionTaps (int scene, std::vector<EarlyReflectionTap>& left, std::vector<EarlyReflectionTap>& right)
{
    left.clear();
    right.clear();

    if (scene < 0 || scene >= numScenes)
        return;

    const SceneProfile& profile = sceneProfiles[(std::size_t) scene];
    const int n = profile.erTapCount;

    if (n <= 0)
        return;

    left.resize ((std::size_t) n);
    right.resize ((std::size_t) n);

    std::mt19937 generator ((std::uint32_t) scene * seedStep + seedBase);

    const double tmin = profile.erStartMs * 0.001;
    const double tmax = profile.erEndMs * 0.001;
    const double spacing = (tmax - tmin) / n;
    // 0.5/sqrt(n) keeps the summed tap energy of one channel at or below 0.25 whatever the count.
    const double norm = 0.5 / std::sqrt ((double) n);
    const double tau = tmax * 0.6;

    for (int j = 0; j < n; ++j)
    {
        // The channels alternate signs in opposite patterns, which decorrelates them.
        const double leftSign = j % 2 == 0 ? 1.0 : -1.0;
        const double tL = tapTime (generator, j, spacing, tmin);
        left[(std::size_t) j] = { tL, std::exp (-tL / tau) * leftSign * norm };

        const double tR = tapTime (generator, j, spacing, tmin);
        right[(std::size_t) j] = { tR, std::exp (-tR / tau) * -leftSign * norm };
    }
}
