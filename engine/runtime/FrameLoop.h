#pragma once

#include "engine/runtime/FramePhase.h"

#include <functional>
#include <string>

namespace engine {

// The running runtime's frame loop, for code that does not hold the runtime (see Runtime for the order of a
// frame). Every call fails with std::logic_error while no runtime runs.
class FrameLoop {
public:
    static int AddHook(FramePhase phase, std::string name, std::function<void()> hook);
    static void RemoveHook(int id);

    // Runs one frame that lasted the given seconds (tests step with a set time step).
    static void RunFrame(double seconds);
    static void Quit();
    static bool quitRequested();

    // Ends the program's objects: quit steps, then every object destroyed.
    static void Shutdown();
};

}  // namespace engine
