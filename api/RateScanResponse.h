#pragma once

#include <string>
#include <tuple>

#include "engine/json/JsonRecord.h"

namespace quorrix {

// The answer of the like request; the service toggles the user's like.
struct RateScanResponse {
    std::string likes_count;
    std::string scan_likes;
    std::string is_scan_liked;

    static constexpr auto JsonFields() {
        using R = RateScanResponse;
        return std::make_tuple(engine::JsonField{"likes_count", &R::likes_count},
                               engine::JsonField{"scan_likes", &R::scan_likes},
                               engine::JsonField{"is_scan_liked", &R::is_scan_liked});
    }
};

}  // namespace quorrix
