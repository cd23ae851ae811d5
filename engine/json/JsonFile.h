#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>

#include "engine/core/Result.h"

namespace engine {

// The JSON object a file holds; the failure names the file ("<file>: cannot be read", "... is not a JSON
// object").
Result<nlohmann::json> ReadJsonObjectFile(const std::filesystem::path& file);

}  // namespace engine
