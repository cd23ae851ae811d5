#pragma once

#include "engine/host/HostTransport.h"
#include "engine/host/WakePipe.h"

#include <filesystem>
#include <mutex>
#include <thread>

namespace engine {

// The host on a local Unix socket, never a network port. The socket file is made with mode 0600 and only a
// peer of the same user is taken; one host at a time, and a host that leaves may be followed by another.
class SocketHostTransport final : public HostTransport {
public:
    // Throws std::system_error when the socket cannot be made, the path is taken by a file that is not a
    // socket, or another program still listens on it.
    SocketHostTransport(std::filesystem::path path, LineHandler onLine);
    ~SocketHostTransport() override;

    // Throws HostCallError while no host is connected.
    void Send(std::string_view line) override;

private:
    void Serve(const LineHandler& onLine);

    std::filesystem::path path_;
    int listener_ = -1;
    std::mutex clientMutex_;
    int client_ = -1;
    WakePipe wake_;
    std::thread server_;
};

}  // namespace engine
