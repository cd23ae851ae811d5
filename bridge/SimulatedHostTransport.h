#pragma once

#include "engine/host/HostTransport.h"

namespace engine {
class SceneObject;
}

namespace quorrix {

// The host's place in the host simulator: it answers each owner's call as a host that agrees would, with
// "success" in the matching result message; the other calls need no answer. Every call is logged.
class SimulatedHostTransport : public engine::HostTransport {
public:
    explicit SimulatedHostTransport(LineHandler onLine) : onLine_(std::move(onLine)) {}

    // Opens the host channel on this transport, delivering to `receiver`.
    static void Open(engine::SceneObject& receiver);

    void Send(std::string_view line) override;

private:
    LineHandler onLine_;
    long answered_ = 0;
};

}  // namespace quorrix
