// The host's byte stream through a pipe: split into lines, each parsed as a message.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/host/HostMessage.h"
#include "engine/host/LineReader.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::StartQuietRuntime();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int fds[2];
    if (pipe(fds) != 0) std::abort();
    // A writer of its own, since an input larger than the pipe's buffer would block a write before reading.
    std::thread writer([&] {
        (void)fuzz_support::WriteAll(fds[1], data, size);
        close(fds[1]);
    });
    engine::WakePipe wake;
    engine::LineReader::ReadLines(fds[0], wake, [](long, std::string line) {
        fuzz_support::CountRefusal(!engine::HostMessage::Parse(line));
    });
    writer.join();
    close(fds[0]);
    return 0;
}
