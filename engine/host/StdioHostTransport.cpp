#include "engine/host/StdioHostTransport.h"

#include "engine/host/LineReader.h"
#include "engine/host/WriteLine.h"

#include <csignal>

namespace engine {

StdioHostTransport::StdioHostTransport(LineHandler onLine, int inputFd, int outputFd) : outputFd_(outputFd) {
    // A host that closed its end makes writes fail with EPIPE instead of killing the program.
    std::signal(SIGPIPE, SIG_IGN);
    reader_ = std::thread([this, inputFd, onLine = std::move(onLine)] { LineReader::ReadLines(inputFd, wake_, onLine); });
}

StdioHostTransport::~StdioHostTransport() {
    wake_.Wake();
    reader_.join();
}

void StdioHostTransport::Send(std::string_view line) { WriteLine(outputFd_, line); }

}  // namespace engine
