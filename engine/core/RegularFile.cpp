#include "engine/core/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

Result<RegularFile> RegularFile::Open(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return Fail("cannot open " + path + ": " + std::strerror(errno));
    RegularFile file(descriptor);
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return Fail("cannot open " + path + ": " + std::strerror(errno));
    if (!S_ISREG(status.st_mode)) return Fail("cannot open " + path + ": not a regular file");
    return file;
}

Result<std::vector<std::uint8_t>> RegularFile::Read(const std::string& path) {
    Result<RegularFile> file = Open(path);
    if (!file) return Fail(file.error());
    Result<std::vector<std::uint8_t>> bytes = file->ReadRest();
    if (!bytes) return Fail("cannot read " + path + ": " + bytes.error());
    return bytes;
}

Result<std::vector<std::uint8_t>> RegularFile::ReadRest() const {
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[1 << 16];
    for (;;) {
        const ssize_t got = ::read(descriptor_, chunk, sizeof chunk);
        if (got == 0) return bytes;
        if (got < 0) {
            if (errno == EINTR) continue;
            return Fail(std::strerror(errno));
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
}

RegularFile::RegularFile(RegularFile&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    std::swap(descriptor_, other.descriptor_);
    return *this;
}

RegularFile::~RegularFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace engine
