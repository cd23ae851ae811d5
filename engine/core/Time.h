#pragma once

namespace engine {

// Frame time, advanced once per frame by the frame loop.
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

    // Starts a new frame that lasted the given wall-clock seconds.
    static void BeginFrame(double unscaledDelta);
    // Back to the state at program start (tests).
    static void Reset();
};

}  // namespace engine
