#pragma once

#include "engine/core/SystemState.h"

#include <functional>

namespace engine {

class Runtime;

// Work handed to the main loop from other threads; drained once per frame, in posting order. Each runtime
// has its own queue: work posted while none runs is dropped, since the loop it was meant for has ended.
class MainThreadQueue {
public:
    static void Post(std::function<void()> work);
    // Runs everything posted so far; called by the runtime.
    static void Drain();

private:
    friend class Runtime;
    static SystemState NewSystem();
};

}  // namespace engine
