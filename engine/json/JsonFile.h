#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The JSON object a file holds, or nothing with the reason ("<file>: cannot be read", "... is not a JSON
// object") in `error`.
std::optional<nlohmann::json> ReadJsonObjectFile(const std::filesystem::path& file, std::string* error);

}  // namespace engine
