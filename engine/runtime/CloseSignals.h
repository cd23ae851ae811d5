#pragma once

namespace engine {

// SIGINT and SIGTERM as a close request that a runtime reads at its platform step (signals belong to the
// process, not to a runtime). The handler only sets a lock-free flag.
class CloseSignals {
public:
    static void Install();
    static bool requested();
};

}  // namespace engine
