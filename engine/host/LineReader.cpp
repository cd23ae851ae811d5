#include "engine/host/LineReader.h"

#include <array>
#include <cerrno>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace engine {
namespace {

void Hand(std::string line, long& number, const HostTransport::LineHandler& onLine) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    onLine(++number, std::move(line));
}

}  // namespace

LineReader::Ending LineReader::ReadLines(int fd, const WakePipe& wake, const HostTransport::LineHandler& onLine) {
    std::string pending;
    long number = 0;
    std::array<char, 4096> buffer{};
    for (;;) {
        pollfd watched[2] = {{fd, POLLIN, 0}, {wake.fd(), POLLIN, 0}};
        if (poll(watched, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (watched[1].revents != 0) return Ending::Woken;
        const ssize_t got = read(fd, buffer.data(), buffer.size());
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) break;
        pending.append(buffer.data(), static_cast<std::size_t>(got));
        std::size_t start = 0;
        for (std::size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1)
            Hand(pending.substr(start, end - start), number, onLine);
        pending.erase(0, start);
    }
    if (!pending.empty()) Hand(std::move(pending), number, onLine);
    return Ending::EndOfInput;
}

}  // namespace engine
