#include "engine/host/LineReader.h"

#include "engine/core/Log.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace engine {
namespace {

// Splits what arrives into lines. Each byte is looked at once, so a long line costs no more than its length,
// and a line past the limit is not kept: only its end is waited for.
class LineSplitter {
public:
    explicit LineSplitter(const HostTransport::LineHandler& onLine) : onLine_(onLine) {}

    void Add(const char* data, std::size_t size) {
        const char* end = data + size;
        while (data < end) {
            const char* newline = static_cast<const char*>(std::memchr(data, '\n', static_cast<std::size_t>(end - data)));
            const char* stop = newline ? newline : end;
            Keep(data, static_cast<std::size_t>(stop - data));
            if (!newline) return;
            Finish();
            data = newline + 1;
        }
    }

    // The last line, when the input ends without a line end.
    void Flush() {
        if (!pending_.empty() || overlong_) Finish();
    }

private:
    void Keep(const char* data, std::size_t size) {
        if (overlong_) return;
        if (pending_.size() + size > LineReader::maxLineBytes) {
            overlong_ = true;
            pending_.clear();
            pending_.shrink_to_fit();
            return;
        }
        pending_.append(data, size);
    }

    void Finish() {
        ++number_;
        if (overlong_) {
            Log::Error("Host line " + std::to_string(number_) + " is longer than " +
                       std::to_string(LineReader::maxLineBytes) + " bytes and was dropped");
            overlong_ = false;
            return;
        }
        if (!pending_.empty() && pending_.back() == '\r') pending_.pop_back();
        onLine_(number_, std::move(pending_));
        pending_.clear();
    }

    const HostTransport::LineHandler& onLine_;
    std::string pending_;
    bool overlong_ = false;
    long number_ = 0;
};

}  // namespace

LineReader::Ending LineReader::ReadLines(int fd, const WakePipe& wake, const HostTransport::LineHandler& onLine) {
    LineSplitter lines(onLine);
    std::array<char, 65536> buffer{};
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
        lines.Add(buffer.data(), static_cast<std::size_t>(got));
    }
    lines.Flush();
    return Ending::EndOfInput;
}

}  // namespace engine
