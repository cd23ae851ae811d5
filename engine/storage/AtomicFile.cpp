/*
 * Fills a uniquely named temporary file in the destination's folder, flushes it to disk and
 * renames it over the destination, so a reader meets either the old contents or the new.
 */
#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace engine {

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents,
                         std::filesystem::perms permissions) {
    std::error_code error;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    std::string temporary = path.string() + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return false;
    bool written = true;
    std::size_t offset = 0;
    while (written && offset < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + offset, contents.size() - offset);
        if (n < 0 && errno == EINTR) continue;
        // A write may take fewer bytes than asked, so the loop resumes from offset until
        // everything is out.
        written = n > 0;
        if (written) offset += static_cast<std::size_t>(n);
    }
    written = written && ::fsync(fd) == 0;
    // The close stands first in the expression so that the descriptor is released even after a
    // failed write.
    written = ::close(fd) == 0 && written;
    if (written) {
        std::filesystem::permissions(temporary, permissions, error);
        std::filesystem::rename(temporary, path, error);
        written = !error;
    }
    if (!written) std::filesystem::remove(temporary, error);
    return written;
}

}  // namespace engine
