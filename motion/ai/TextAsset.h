#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Result.h"

namespace quorrix {

// A named text that scene data points at, such as an AI output take.
struct TextAsset {
    std::string name;
    std::string text;

    // The file's name without its extension becomes the asset's name. Fails for what is not a regular file.
    static engine::Result<std::shared_ptr<const TextAsset>> Load(const std::filesystem::path& file);
};

}  // namespace quorrix
