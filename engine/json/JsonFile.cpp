#include "engine/json/JsonFile.h"

#include <fstream>

namespace engine {

std::optional<nlohmann::json> ReadJsonObjectFile(const std::filesystem::path& file, std::string* error) {
    auto fail = [&](const std::string& reason) -> std::optional<nlohmann::json> {
        if (error) *error = file.string() + ": " + reason;
        return std::nullopt;
    };
    std::ifstream in(file);
    if (!in) return fail("cannot be read");
    nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
    if (data.is_discarded() || !data.is_object()) return fail("is not a JSON object");
    return data;
}

}  // namespace engine
