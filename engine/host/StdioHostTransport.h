#pragma once

#include "engine/host/HostTransport.h"
#include "engine/host/WakePipe.h"

#include <thread>

namespace engine {

// The host on a pair of descriptors, standard input and output by default: lines in, calls out.
// The end of the input is no error; the program goes on without further messages.
class StdioHostTransport final : public HostTransport {
public:
    explicit StdioHostTransport(LineHandler onLine, int inputFd = 0, int outputFd = 1);
    ~StdioHostTransport() override;

    void Send(std::string_view line) override;

private:
    int outputFd_;
    WakePipe wake_;
    std::thread reader_;
};

}  // namespace engine
