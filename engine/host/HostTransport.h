#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Carries lines between the program and the host. Incoming lines arrive on the transport's own thread.
class HostTransport {
public:
    // Line `number` (from 1 for each connection) of the host's input, without its line end.
    using LineHandler = std::function<void(long number, std::string line)>;

    virtual ~HostTransport() = default;
    // Writes one line and flushes it; throws HostCallError when no host takes it.
    virtual void Send(std::string_view line) = 0;
};

}  // namespace engine
