/*
 * Tests buildEarlyReflectionTaps, which fills a left and a right list of delay taps for a scene.
 * Scenes 0 and 5 must give no taps, and fixed rows pin down some times and gains of scenes 1 and
 * 3. For every scene, each tap must lie in the middle 80 percent of its equal slot between the
 * profile's start and end times, with alternating signs and bounded energy.
 */
#include "engine/EarlyReflections.h"

#include "engine/SceneProfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
struct Taps
{
    std::vector<EarlyReflectionTap> left, right;
};

Taps tapsOf (int scene)
{
    Taps taps;
    buildEarlyReflectionTaps (scene, taps.left, taps.right);
    return taps;
}
} // namespace

TEST (EarlyReflectionsTest, StudioAndDreamHaveNoTaps)
{
    for (int scene : { 0, 5 })
    {
        SCOPED_TRACE (scene);
        Taps taps;
        // The vectors are filled first, so the test shows that the builder empties them rather
        // than leaving them as they were.
        taps.left.resize (3);
        taps.right.resize (2);
        buildEarlyReflectionTaps (scene, taps.left, taps.right);
        EXPECT_TRUE (taps.left.empty());
        EXPECT_TRUE (taps.right.empty());
    }
}

TEST (EarlyReflectionsTest, PrintedTapsOfKaraokeAndHall)
{
    struct Row
    {
        int scene;
        bool left;
        std::size_t tap;
        double timeSeconds;
        double timeTolerance; // half a unit of the last printed digit
        double gain;
    };

    const Row rows[] = {
        { 1, true, 0, 0.00516165, 5e-9, 0.0886063 },
        { 1, true, 1, 0.00698953, 5e-9, -0.0784409 },
        { 1, false, 0, 0.00597072, 5e-9, -0.0839537 },
        { 3, true, 0, 0.0158251, 5e-8, 0.0679530 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << "scene " << row.scene << (row.left ? " left " : " right ") << row.tap);
        const Taps taps = tapsOf (row.scene);
        // at throws if a scene has fewer taps than the row expects, which fails the test instead
        // of reading past the end.
        const EarlyReflectionTap& tap = (row.left ? taps.left : taps.right).at (row.tap);
        EXPECT_NEAR (tap.timeSeconds, row.timeSeconds, row.timeTolerance);
        EXPECT_NEAR (tap.gain, row.gain, 5e-8);
    }
}

TEST (EarlyReflectionsTest, EveryTapLiesInTheMiddleOfItsSlotWithAlternatingSigns)
{
    for (int scene = 0; scene < numScenes; ++scene)
    {
        SCOPED_TRACE (scene);
        const SceneProfile& profile = sceneProfiles[(std::size_t) scene];
        const Taps taps = tapsOf (scene);
        const std::size_t n = (std::size_t) profile.erTapCount;
        ASSERT_EQ (taps.left.size(), n);
        ASSERT_EQ (taps.right.size(), n);

        const double tmin = profile.erStartMs * 0.001;
        const double tmax = profile.erEndMs * 0.001;
        // Slots split the window evenly. A window from 10 ms to 50 ms with 4 taps gives a spacing
        // of 0.01 s, so tap 0 must lie in [0.011 s, 0.019 s).
        const double spacing = (tmax - tmin) / (double) n;
        double energyL = 0.0, energyR = 0.0;

        for (std::size_t j = 0; j < n; ++j)
        {
            SCOPED_TRACE (j);
            const double lowest = tmin + ((double) j + 0.1) * spacing;
            const double beyond = tmin + ((double) j + 0.9) * spacing;

            for (const EarlyReflectionTap& tap : { taps.left[j], taps.right[j] })
            {
                // The 1e-15 allowance lets a time computed right on the lower edge pass despite
                // rounding.
                EXPECT_GE (tap.timeSeconds, lowest - 1e-15);
                EXPECT_LT (tap.timeSeconds, beyond);
            }

            // Left starts positive, right negative, both alternating.
            EXPECT_EQ (taps.left[j].gain > 0.0, j % 2 == 0);
            EXPECT_EQ (taps.right[j].gain > 0.0, j % 2 == 1);

            // The channels draw their times independently.
            EXPECT_NE (taps.left[j].timeSeconds, taps.right[j].timeSeconds);

            // Sums of squared gains per channel must stay at or below 0.25. With no taps the loop
            // is skipped and both sums stay 0.
            energyL += taps.left[j].gain * taps.left[j].gain;
            energyR += taps.right[j].gain * taps.right[j].gain;
        }

        EXPECT_LE (energyL, 0.25);
        EXPECT_LE (energyR, 0.25);
    }
}
