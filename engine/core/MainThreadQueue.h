#pragma once

#include <functional>

namespace engine {

// Work handed to the main loop from other threads; drained once per frame, in posting order.
class MainThreadQueue {
public:
    static void Post(std::function<void()> work);
    // Runs everything posted so far; called by the frame loop.
    static void Drain();
};

}  // namespace engine
