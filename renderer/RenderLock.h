#pragma once

#include <filesystem>

#include "engine/core/Result.h"

namespace quorrix {

// One render of a scan at a time: an exclusive lock on a file beside the scan's images folder, which the
// system lets go of when the lock ends or its process does, however it ends.
class RenderLock {
public:
    // Fails when another render holds it, or when the file cannot be made.
    static engine::Result<RenderLock> Take(const std::filesystem::path& file);

    RenderLock(RenderLock&& other) noexcept;
    RenderLock& operator=(RenderLock&& other) noexcept;
    RenderLock(const RenderLock&) = delete;
    RenderLock& operator=(const RenderLock&) = delete;
    ~RenderLock();

private:
    explicit RenderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace quorrix
