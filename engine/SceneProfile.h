#pragma once

#include <array>

/** The constants of one acoustic scene. sceneProfiles holds one row per scene, in scene order
    (STUDIO, KARAOKE, LIVE, HALL, CATHEDRAL, DREAM); the engine reads it by the scene index. */
struct SceneProfile
{
    double rtAtMinSize; // reverb time at size 0, seconds
    double rtAtMaxSize; // reverb time at size 100, seconds
    double preDelayMinMs;
    double preDelayMaxMs;
    double erStartMs; // window of the early-reflection taps
    double erEndMs;
    int erTapCount; // 0: the scene has no early reflections
    double fdnDelayScale; // factor on the delay network's base delays and the diffuser lengths
    double modDepthMs; // peak delay modulation of the network's lines
    double highRtRatio; // high-band reverb time relative to the middle band's, before tone
    double wetGainDb; // make-up gain of the wet signal
    double echoBaseMs; // echo time at the middle of the size range, before the size factor
    bool diffuseEarlyReflections; // early reflections pass through the input allpasses
};

constexpr int numScenes = 6;

extern const std::array<SceneProfile, numScenes> sceneProfiles;
