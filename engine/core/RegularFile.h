#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

// A descriptor of an opened regular file, closed with this object.
class RegularFile {
public:
    // Opens `path` for reading without waiting (a FIFO or a device would block or never end) and fails unless
    // the opened file itself is a regular file, so that a swap of the name cannot slip past the check.
    static Result<RegularFile> Open(const std::string& path);
    // The whole content of the regular file at `path`.
    static Result<std::vector<std::uint8_t>> Read(const std::string& path);
    // The same, as the string a request body or a form part holds, so that a big file is not copied again.
    static Result<std::string> ReadString(const std::string& path);
    // What is left of the opened file, read to its end.
    Result<std::vector<std::uint8_t>> ReadRest() const;

    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    int descriptor() const { return descriptor_; }

private:
    explicit RegularFile(int descriptor) : descriptor_(descriptor) {}

    int descriptor_ = -1;
};

}  // namespace engine
