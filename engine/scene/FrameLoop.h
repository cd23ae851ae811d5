#pragma once

#include <functional>
#include <string>

namespace engine {

// Where platform modules plug into a frame.
enum class FramePhase {
    Input,      // platform events, input, network and media polling
    Animation,  // clips and animators sampled, after update and its routines
    Render,     // after late update
};

// One main loop, one thread. Each frame: input; posted work; scene loads; first-frame steps; update;
// next-frame and timed routines; animation; late update; rendering; end-of-frame routines; destruction.
class FrameLoop {
public:
    static int AddHook(FramePhase phase, std::string name, std::function<void()> hook);
    static void RemoveHook(int id);

    // Runs one frame that lasted the given seconds (tests step with a set time step).
    static void RunFrame(double seconds);
    // Runs frames on the wall clock, paced by the target frame rate, until Quit.
    static void Run();
    static void Quit();
    static bool quitRequested();

    static void SetApplicationPaused(bool paused);

    // Ends the program's objects: quit steps, then every object destroyed.
    static void Shutdown();
};

}  // namespace engine
