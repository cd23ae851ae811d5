#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "engine/core/Result.h"

namespace quorrix {

// A new file of this run only: a unique name made with mkstemps, readable by its owner alone.
class TemporaryFile {
public:
    // The path of "<folder>/<prefix>XXXXXX<suffix>" holding the bytes.
    static engine::Result<std::filesystem::path> Write(const std::filesystem::path& folder, const std::string& prefix,
                                                       const std::string& suffix, std::span<const std::uint8_t> bytes);
};

}  // namespace quorrix
