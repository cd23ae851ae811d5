/*
 * Serves one host at a time over a local Unix socket. The constructor claims the path, binds and
 * listens on the caller's thread, then starts a thread that runs Serve, which accepts a peer,
 * checks its user and passes its lines to the handler until the peer leaves or the wake pipe
 * fires. Send may run on another thread, so client_ is guarded by clientMutex_ and is -1 while no
 * host is connected.
 */
#include "engine/host/SocketHostTransport.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/host/HostCall.h"
#include "engine/host/LineReader.h"
#include "engine/host/WriteLine.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace {

// Takes its code from errno, so a check that is not a failed system call sets errno first.
[[noreturn]] void Fail(const std::string& what) { throw std::system_error(errno, std::generic_category(), what); }

void LogOnMainLoop(std::string warning) {
    MainThreadQueue::Post([warning = std::move(warning)] { Log::Warning(warning); });
}

// A socket file that still answers belongs to a program that is running: it is not ours to take.
bool Answers(const sockaddr_un& address) {
    const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0) return false;
    const bool answered = connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    close(probe);
    return answered;
}

// The kernel reports the peer's user itself; a failed query counts as another user.
bool SameUser(int client) {
    ucred peer{};
    socklen_t size = sizeof(peer);
    return getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
}

}  // namespace

SocketHostTransport::SocketHostTransport(std::filesystem::path path, LineHandler onLine) : path_(std::move(path)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string text = path_.string();
    // The closing zero must fit too: of the 108 bytes on Linux, a path may fill 107.
    if (text.empty() || text.size() >= sizeof(address.sun_path)) {
        errno = ENAMETOOLONG;
        Fail("host socket path '" + text + "'");
    }
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);

    struct stat existing {};
    // lstat does not follow links, so a symbolic link here is refused even when it leads to a
    // socket.
    if (lstat(text.c_str(), &existing) == 0) {
        if (!S_ISSOCK(existing.st_mode)) {
            errno = EEXIST;
            Fail("host socket path '" + text + "' is taken by a file that is not a socket");
        }
        if (Answers(address)) {
            errno = EADDRINUSE;
            Fail("host socket path '" + text + "' is in use by a running program");
        }
        unlink(text.c_str());  // left behind by an earlier run
    }

    listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) Fail("host socket");
    // The socket file is born 0600: no moment in which another user could connect.
    const mode_t previous = umask(0177);
    const int bound = bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    umask(previous);
    if (bound != 0 || chmod(text.c_str(), 0600) != 0 || listen(listener_, 1) != 0) {
        // close and unlink may overwrite errno, so the first cause is kept for Fail.
        const int error = errno;
        close(listener_);
        unlink(text.c_str());
        errno = error;
        Fail("host socket '" + text + "'");
    }
    // Started last: the listener is ready, and no earlier throw can leave a running thread behind.
    server_ = std::thread([this, onLine = std::move(onLine)] { Serve(onLine); });
}

SocketHostTransport::~SocketHostTransport() {
    // Serve polls without a timeout, so join would hang without this wake; the listener is closed
    // only once no thread uses it.
    wake_.Wake();
    server_.join();
    close(listener_);
    unlink(path_.c_str());
}

void SocketHostTransport::Serve(const LineHandler& onLine) {
    for (;;) {
        pollfd watched[2] = {{listener_, POLLIN, 0}, {wake_.fd(), POLLIN, 0}};
        if (poll(watched, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Checked before accept, so a stop wins over a waiting host.
        if (watched[1].revents != 0) return;
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        if (!SameUser(client)) {
            close(client);
            LogOnMainLoop("Host socket: refused a peer of another user");
            continue;
        }
        {
            std::lock_guard lock(clientMutex_);
            client_ = client;
        }
        const LineReader::Ending ending = LineReader::ReadLines(client, wake_, onLine);
        {
            // Closing and resetting under one lock keeps Send from writing to a closed or reused
            // descriptor.
            std::lock_guard lock(clientMutex_);
            close(client_);
            client_ = -1;
        }
        if (ending == LineReader::Ending::Woken) return;
    }
}

void SocketHostTransport::Send(std::string_view line) {
    // Held through the write, so lines from several threads cannot mix.
    std::lock_guard lock(clientMutex_);
    if (client_ < 0) throw HostCallError("no host is connected to the host socket");
    WriteLine(client_, line);
}

}  // namespace engine
