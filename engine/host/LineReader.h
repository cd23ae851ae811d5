#pragma once

#include "engine/host/HostTransport.h"
#include "engine/host/WakePipe.h"

#include <cstddef>

namespace engine {

// Reads newline-separated lines from a descriptor until its end, handing each to a handler.
class LineReader {
public:
    enum class Ending { EndOfInput, Woken };

    // Far above any message a host sends; a longer line is dropped whole, with a logged error, and still counted.
    static constexpr std::size_t maxLineBytes = 4u << 20;

    // Blocks the calling thread. A last line without a line end is handed over too; "\r\n" ends count as "\n".
    static Ending ReadLines(int fd, const WakePipe& wake, const HostTransport::LineHandler& onLine);
};

}  // namespace engine
