/*
 * Checks, scene by scene, the early-reflection tap count in sceneProfiles and that only scene 4
 * diffuses its early reflections.
 */
#include "engine/SceneProfile.h"

#include <gtest/gtest.h>

TEST (SceneProfileTest, OnlyKaraokeLiveHallAndCathedralHaveEarlyReflections)
{
    // Scenes 0 and 5 have no taps.
    const int expectedTaps[numScenes] = { 0, 16, 16, 28, 32, 0 };

    for (int scene = 0; scene < numScenes; ++scene)
    {
        SCOPED_TRACE (scene);
        EXPECT_EQ (sceneProfiles[(size_t) scene].erTapCount, expectedTaps[scene]);
        EXPECT_EQ (sceneProfiles[(size_t) scene].diffuseEarlyReflections, scene == 4);
    }
}
