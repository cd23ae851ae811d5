/*
 * Writes the given bytes to a new, uniquely named file and returns its path; if that fails, it
 * removes the partial file and returns an error.
 */
#include "renderer/TemporaryFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace quorrix {

engine::Result<std::filesystem::path> TemporaryFile::Write(const std::filesystem::path& folder,
                                                           const std::string& prefix, const std::string& suffix,
                                                           std::span<const std::uint8_t> bytes) {
    std::error_code ignored;
    // An error here is ignored because mkstemps then fails in the missing folder and its errno
    // supplies the message.
    std::filesystem::create_directories(folder, ignored);
    std::string path = (folder / (prefix + "XXXXXX" + suffix)).string();
    // mkstemps replaces the six X's inside path itself and needs the suffix length to find them: 4
    // for ".mp4".
    const int fd = mkstemps(path.data(), static_cast<int>(suffix.size()));
    if (fd < 0) {
        return engine::Fail("cannot create a file in " + folder.string() + ": " + std::strerror(errno));
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Saved first, since close and remove may overwrite errno.
            const std::string why = std::strerror(errno);
            ::close(fd);
            std::filesystem::remove(path, ignored);
            return engine::Fail("cannot write " + path + ": " + why);
        }
        written += static_cast<std::size_t>(n);
    }
    // Some write errors surface only at close, so a failed close also discards the file.
    if (::close(fd) != 0) {
        const std::string why = std::strerror(errno);
        std::filesystem::remove(path, ignored);
        return engine::Fail("cannot write " + path + ": " + why);
    }
    return std::filesystem::path(path);
}

}  // namespace quorrix
