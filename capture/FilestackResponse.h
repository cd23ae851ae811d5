#pragma once

#include <string>
#include <tuple>

#include "engine/json/JsonRecord.h"

namespace quorrix {

// The file store's answer to an upload. Missing keys leave their fields empty.
struct FilestackResponse {
    std::string url;
    int size = 0;
    std::string type;
    std::string filename;
    std::string key;

    static constexpr auto JsonFields() {
        using R = FilestackResponse;
        return std::make_tuple(engine::JsonField{"url", &R::url}, engine::JsonField{"size", &R::size},
                               engine::JsonField{"type", &R::type}, engine::JsonField{"filename", &R::filename},
                               engine::JsonField{"key", &R::key});
    }
};

}  // namespace quorrix
