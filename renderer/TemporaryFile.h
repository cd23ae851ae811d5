#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace quorrix {

// A new file of this run only: a unique name made with mkstemps, readable by its owner alone.
class TemporaryFile {
public:
    // "<folder>/<prefix>XXXXXX<suffix>" holding the bytes; empty with the reason in `error` on failure.
    static std::filesystem::path Write(const std::filesystem::path& folder, const std::string& prefix,
                                       const std::string& suffix, std::span<const std::uint8_t> bytes,
                                       std::string& error);
};

}  // namespace quorrix
