/*
 * Holds an exclusive flock through an open descriptor: Take opens and locks the file, moves pass
 * the descriptor on, and closing it releases the lock.
 */
#include "renderer/RenderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace quorrix {

engine::Result<RenderLock> RenderLock::Take(const std::filesystem::path& file) {
    std::error_code ignored;
    // An error here needs no report of its own, since the open below then fails and says why.
    std::filesystem::create_directories(file.parent_path(), ignored);
    // With O_CLOEXEC a program started later does not inherit the descriptor, which would keep the
    // lock held.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return engine::Fail("cannot open " + file.string() + ": " + std::strerror(errno));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close may overwrite errno.
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) return engine::Fail("another render holds " + file.string());
        return engine::Fail("cannot lock " + file.string() + ": " + std::strerror(why));
    }
    return RenderLock(fd);
}

RenderLock::RenderLock(RenderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

RenderLock& RenderLock::operator=(RenderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

RenderLock::~RenderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace quorrix
