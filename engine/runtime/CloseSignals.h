#pragma once

#include <functional>

namespace engine {

// SIGINT and SIGTERM as a close request that a runtime reads at its platform step (signals belong to the
// process, not to a runtime). The handler only sets a lock-free flag.
class CloseSignals {
public:
    static void Install();
    static bool requested();
    // A close request for a program's frame loop: a signal, or `frames` frames run when that is above 0.
    static std::function<bool()> OrAfterFrames(long frames);
};

}  // namespace engine
