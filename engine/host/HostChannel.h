#pragma once

#include "engine/core/SystemState.h"
#include "engine/host/HostCall.h"
#include "engine/host/HostTransport.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Runtime;
class SceneObject;

// The host application's native interface. Incoming messages are delivered on the main loop, in arrival order,
// to the components of the receiving object that implement HostMessageReceiver; calls go out as JSON lines.
// The channel belongs to the running runtime, which closes it when it ends.
class HostChannel {
public:
    using TransportFactory = std::function<std::unique_ptr<HostTransport>(HostTransport::LineHandler)>;

    // `make` builds the transport around the handler that queues each line for the main loop.
    static void Open(const TransportFactory& make, SceneObject& receiver);
    static void OpenStdio(SceneObject& receiver);
    // Throws std::system_error when the socket cannot be made.
    static void OpenSocket(const std::filesystem::path& path, SceneObject& receiver);
    static void Close();
    static bool IsOpen();

    // Sends one call; throws HostCallError when there is no host or it cannot be reached.
    static void Call(const HostCall& call);

    // Main loop: parses line `number` and delivers it. Bad lines and messages nobody takes are logged and skipped.
    static void Receive(long number, const std::string& line);

private:
    friend class Runtime;
    static SystemState NewSystem();
};

}  // namespace engine
