#pragma once

#include "engine/host/HostCall.h"
#include "engine/host/HostTransport.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {

// The host application's native interface. Incoming messages are delivered on the main loop, in arrival order,
// to the components of one named object that implement HostMessageReceiver; calls go out as JSON lines.
class HostChannel {
public:
    using TransportFactory = std::function<std::unique_ptr<HostTransport>(HostTransport::LineHandler)>;

    // `make` builds the transport around the handler that queues each line for the main loop.
    static void Open(const TransportFactory& make, std::string targetObjectName);
    static void OpenStdio(std::string targetObjectName);
    // Throws std::system_error when the socket cannot be made.
    static void OpenSocket(const std::filesystem::path& path, std::string targetObjectName);
    static void Close();
    static bool IsOpen();

    // Sends one call; throws HostCallError when there is no host or it cannot be reached.
    static void Call(const HostCall& call);

    // Main loop: parses line `number` and delivers it. Bad lines and messages nobody takes are logged and skipped.
    static void Receive(long number, const std::string& line);
};

}  // namespace engine
