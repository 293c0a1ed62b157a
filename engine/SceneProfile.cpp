#include "SceneProfile.h"

const std::array<SceneProfile, numScenes> sceneProfiles { {
    // rtMin rtMax preMin preMax erStart erEnd taps scale  mod   highRt wetDb echoMs diffuseER
    { 0.8, 2.2, 0.0, 20.0, 0.0, 0.0, 0, 0.5, 0.15, 0.7, 9.4, 160.0, false }, // STUDIO
    { 0.3, 1.0, 0.0, 10.0, 5.0, 25.0, 16, 0.6, 0.07, 0.48, 12.5, 200.0, false }, // KARAOKE
    { 0.8, 1.8, 10.0, 25.0, 10.0, 50.0, 16, 0.8, 0.13, 0.5, 11.1, 250.0, false }, // LIVE
    { 1.6, 3.5, 20.0, 50.0, 15.0, 80.0, 28, 1.0, 0.2, 0.55, 9.4, 300.0, false }, // HALL
    { 4.0, 8.0, 30.0, 70.0, 10.0, 120.0, 32, 1.4, 0.3, 0.45, 7.3, 380.0, true }, // CATHEDRAL
    { 6.0, 15.0, 0.0, 40.0, 0.0, 0.0, 0, 1.6, 0.5, 0.5, 6.1, 450.0, false }, // DREAM
} };
