#pragma once

#include <string>
#include <tuple>

#include "engine/json/JsonRecord.h"

namespace quorrix {

// The web site's link to a scan's video.
struct Stage3dFilestackVideo {
    std::string url;

    static constexpr auto JsonFields() { return std::make_tuple(engine::JsonField{"url", &Stage3dFilestackVideo::url}); }
};

}  // namespace quorrix
