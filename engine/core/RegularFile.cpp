/*
 * Opens a path only if it leads to a regular file, and reads it to its end as bytes or as a
 * string. The whole-file reads open the path first and then share one read loop with ReadRest,
 * which starts at the descriptor's current position. A RegularFile owns its descriptor and closes
 * it when destroyed.
 */
#include "engine/core/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

Result<RegularFile> RegularFile::Open(const std::string& path) {
    // Without O_NONBLOCK, opening a pipe that has no writer would hang here, before the type check
    // could refuse it.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return Fail("cannot open " + path + ": " + std::strerror(errno));
    // Takes ownership before the checks, so the failing returns below close the descriptor too.
    RegularFile file(descriptor);
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return Fail("cannot open " + path + ": " + std::strerror(errno));
    if (!S_ISREG(status.st_mode)) return Fail("cannot open " + path + ": not a regular file");
    return file;
}

namespace {

// Sized once from the file and read in place: a video of tens of megabytes is neither copied through a small
// buffer nor moved at every growth. Past the expected end, a file that grew is still read to its end.
template <class Buffer>
Result<Buffer> ReadToEnd(int descriptor) {
    Buffer bytes;
    struct stat status {};
    const off_t at = ::lseek(descriptor, 0, SEEK_CUR);
    // For a file of 1000 bytes already read up to 200, this reserves 800.
    if (::fstat(descriptor, &status) == 0 && at >= 0 && status.st_size > at)
        bytes.resize(static_cast<std::size_t>(status.st_size - at));
    std::size_t filled = 0;
    typename Buffer::value_type chunk[1 << 16];
    for (;;) {
        // Once the expected bytes are in, reads go to `chunk`; for a file that did not grow, that
        // read returns 0 and ends the loop.
        const bool expected = filled < bytes.size();
        auto* into = expected ? bytes.data() + filled : chunk;
        const ssize_t got = ::read(descriptor, into, expected ? bytes.size() - filled : sizeof chunk);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            return Fail(std::strerror(errno));
        }
        if (!expected) bytes.insert(bytes.end(), chunk, chunk + got);
        filled += static_cast<std::size_t>(got);
    }
    // A file that shrank meanwhile filled less than was reserved; this cuts the unused tail.
    bytes.resize(filled);
    return bytes;
}

template <class Buffer>
Result<Buffer> ReadWhole(const std::string& path) {
    Result<RegularFile> file = RegularFile::Open(path);
    if (!file) return Fail(file.error());
    Result<Buffer> bytes = ReadToEnd<Buffer>(file->descriptor());
    if (!bytes) return Fail("cannot read " + path + ": " + bytes.error());
    return bytes;
}

}  // namespace

Result<std::vector<std::uint8_t>> RegularFile::Read(const std::string& path) {
    return ReadWhole<std::vector<std::uint8_t>>(path);
}

Result<std::string> RegularFile::ReadString(const std::string& path) { return ReadWhole<std::string>(path); }

Result<std::vector<std::uint8_t>> RegularFile::ReadRest() const {
    return ReadToEnd<std::vector<std::uint8_t>>(descriptor_);
}

RegularFile::RegularFile(RegularFile&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    // The old descriptor passes to `other`, whose destructor closes it.
    std::swap(descriptor_, other.descriptor_);
    return *this;
}

RegularFile::~RegularFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace engine
