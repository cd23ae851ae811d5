#pragma once

#include "engine/core/SystemState.h"

namespace engine {

class Runtime;

// Frame time, advanced once per frame by the runtime.
class Time {
public:
    static double time();              // scaled seconds since start
    static double deltaTime();         // scaled seconds of the current frame
    static double unscaledTime();
    static double unscaledDeltaTime();
    static double timeScale();
    static void SetTimeScale(double scale);
    static long frameCount();

    // Frames per second the real-time loop aims for; 0 or less runs as fast as it can.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    // When above 0, every frame advances time by exactly 1/rate, whatever the wall clock says.
    static int captureFramerate();
    static void SetCaptureFramerate(int fps);

private:
    friend class Runtime;
    // Each runtime's time starts at 0, frame 0.
    static SystemState NewSystem();
    // Starts a new frame that lasted the given wall-clock seconds.
    static void BeginFrame(double unscaledDelta);
};

}  // namespace engine
