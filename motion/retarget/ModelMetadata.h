#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/json/JsonRecord.h"

namespace quorrix {

// The metadata file of a model package: the same credit texts and links as a catalogue entry.
struct ModelMetadata {
    std::string packageName;
    std::string packageVersion;
    std::string creator;
    std::string creatorUrl;
    std::string license;
    std::string licenseUrl;
    std::string access;
    std::string accessUrl;
    std::string changeLog;

    static constexpr auto JsonFields() {
        using M = ModelMetadata;
        return std::make_tuple(
            engine::JsonField{"packageName", &M::packageName}, engine::JsonField{"packageVersion", &M::packageVersion},
            engine::JsonField{"creator", &M::creator}, engine::JsonField{"creatorUrl", &M::creatorUrl},
            engine::JsonField{"license", &M::license}, engine::JsonField{"licenseUrl", &M::licenseUrl},
            engine::JsonField{"access", &M::access}, engine::JsonField{"accessUrl", &M::accessUrl},
            engine::JsonField{"changeLog", &M::changeLog});
    }

    // Nothing, with a warning, for empty text or text that is not such a record.
    static std::optional<ModelMetadata> FromJson(std::string_view json);
    std::string ToJson(bool pretty) const;
};

}  // namespace quorrix
