#pragma once

#include "engine/SceneProfile.h"

/** Scene names for the benchmark labels, in scene order. */
inline constexpr const char* benchmarkSceneNames[numScenes] = { "STUDIO", "KARAOKE", "LIVE", "HALL", "CATHEDRAL", "DREAM" };
