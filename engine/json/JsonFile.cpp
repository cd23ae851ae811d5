/*
 * Parses a file without exceptions: malformed text comes back as a discarded value and fails just
 * as a non-object does.
 */
#include "engine/json/JsonFile.h"

#include <fstream>

namespace engine {

Result<nlohmann::json> ReadJsonObjectFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return Fail(file.string() + ": cannot be read");
    nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
    if (data.is_discarded() || !data.is_object()) return Fail(file.string() + ": is not a JSON object");
    return data;
}

}  // namespace engine
