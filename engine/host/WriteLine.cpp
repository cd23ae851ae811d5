/*
 * Sends one line over a socket or other descriptor, looping until the kernel has taken it whole.
 */
#include "engine/host/WriteLine.h"

#include "engine/host/HostCall.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

void WriteLine(int fd, std::string_view line) {
    std::string bytes(line);
    bytes += '\n';
    struct stat info {};
    // send() works on sockets only; when fstat fails, write() is used.
    const bool socket = fstat(fd, &info) == 0 && S_ISSOCK(info.st_mode);
    std::size_t done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL: a closed socket gives EPIPE rather than ending the program.
        const ssize_t sent = socket ? send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL)
                                    : write(fd, bytes.data() + done, bytes.size() - done);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) throw HostCallError(std::string("the host channel could not be written: ") + std::strerror(errno));
        // After a short write the rest follows: with 4 of 10 bytes taken, the next pass offers 6.
        done += static_cast<std::size_t>(sent);
    }
}

}  // namespace engine
