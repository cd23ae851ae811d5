#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace quorrix::VisualiationTool {

// The files of one take: the clip that went in and the AI's reconstruction of it.
struct ClipPairFiles {
    std::string take;
    std::filesystem::path input;
    std::filesystem::path reconstructed;
};

// The takes of a folder that holds "input" and "reconstructed", each with one clip file per take named after
// it (any model format, the extension aside), in name order. A take with only one side is left out and logged;
// fails when the folders are missing or no take has both.
engine::Result<std::vector<ClipPairFiles>> FindClipPairs(const std::filesystem::path& folder);

}  // namespace quorrix::VisualiationTool
