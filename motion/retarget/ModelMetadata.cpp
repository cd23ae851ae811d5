/*
 * Converts package metadata to and from JSON through the record's JsonFields table, with each read
 * failure logged and returned as an empty optional.
 */
#include "motion/retarget/ModelMetadata.h"

#include "engine/core/Log.h"

namespace quorrix {

std::optional<ModelMetadata> ModelMetadata::FromJson(std::string_view json) {
    // Empty text gets its own warning here and never reaches the parser.
    if (json.empty()) {
        engine::Log::Warning("Tried to convert an empty or null json string to ModelMetadata");
        return std::nullopt;
    }
    auto record = engine::FromJson<ModelMetadata>(json);
    if (!record) {
        engine::Log::Warning("Could not read ModelMetadata: " + record.error());
        return std::nullopt;
    }
    return *record;
}

std::string ModelMetadata::ToJson(bool pretty) const { return engine::ToJson(*this, pretty ? 4 : -1); }

}  // namespace quorrix
