#pragma once

#include <filesystem>

#include "engine/core/Result.h"

namespace quorrix {

// The project's own model package, made from a generated catalogue character.
struct SamplePackage {
    static constexpr const char* kName = "QuorrixSample";
};

// The first-run step: writes the sample package into "bundles/models" of `dataFolder` (the persistent data
// folder) unless that package folder is already there. Each file appears whole or not at all. Fails, with
// the package folder left out, when a file cannot be made or written.
engine::Result<std::filesystem::path> EnsureSamplePackage(const std::filesystem::path& dataFolder);

}  // namespace quorrix
