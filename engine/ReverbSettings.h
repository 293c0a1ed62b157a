#pragma once

/** One block's worth of control values, copied from the host parameters on the audio thread and
    handed to ReverbEngine::setParameters. A plain value record: the processor fills it once per
    block and the engine clamps what it takes from it. */
struct ReverbSettings
{
    int scene = 3; // index into sceneProfiles: 0 STUDIO, 1 KARAOKE, 2 LIVE, 3 HALL, 4 CATHEDRAL, 5 DREAM
    double space = 40.0; // reverb send amount, 0..100
    double size = 50.0; // reverb time, pre-delay, reflection spread and echo time, 0..100
    double tone = 50.0; // send high-pass, echo low-pass, tilt and high-band decay, 0..100
    double echo = 30.0; // echo feedback and level, 0..100
    double clear = 0.0; // depth of the voice ducker, 0..100
    bool talk = false; // mutes the voice going into the reverb and echo
};
