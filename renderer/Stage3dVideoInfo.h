/*
 * Maps a JSON object onto strings through the key table in JsonFields.
 */
#pragma once

#include <string>
#include <tuple>

#include "engine/json/JsonRecord.h"

namespace quorrix {

// The service's scene record of a scan: its video.
struct Stage3dVideoInfo {
    std::string _id;
    std::string file_url;
    // Held as text, like the rotation below, so code that needs a number must convert it.
    std::string fps;
    std::string frame_rotation;

    // A member left out here is not part of the mapping.
    static constexpr auto JsonFields() {
        using S = Stage3dVideoInfo;
        return std::make_tuple(engine::JsonField{"_id", &S::_id}, engine::JsonField{"file_url", &S::file_url},
                               engine::JsonField{"fps", &S::fps},
                               engine::JsonField{"frame_rotation", &S::frame_rotation});
    }
};

}  // namespace quorrix
