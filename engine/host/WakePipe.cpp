/*
 * Turns a stop request into a readable descriptor that poll() can watch beside other input.
 */
#include "engine/host/WakePipe.h"

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace engine {

WakePipe::WakePipe() {
    int fds[2];
    // Non-blocking, so that Wake returns at once even when the pipe is full.
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::system_error(errno, std::generic_category(), "pipe2");
    read_ = fds[0];
    write_ = fds[1];
}

WakePipe::~WakePipe() {
    close(read_);
    close(write_);
}

void WakePipe::Wake() {
    const char byte = 1;
    // A full pipe already wakes the reader.
    [[maybe_unused]] const ssize_t written = write(write_, &byte, 1);
}

}  // namespace engine
