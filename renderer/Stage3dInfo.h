/*
 * Maps a JSON object onto plain strings: JsonFields pairs each key with the member that holds its
 * value, and the JSON code can read that table without knowing the struct.
 */
#pragma once

#include <string>
#include <tuple>

#include "engine/json/JsonRecord.h"

namespace quorrix {

// The service's export record of a scan.
struct Stage3dInfo {
    // The member names equal the JSON keys, including the leading underscore.
    std::string _id;
    std::string scene_id;
    std::string file_url;
    std::string status;
    std::string stage3d_status;
    std::string stage3d_fbx_url;
    std::string stage3d_gltf_url;
    std::string stage3d_zip_url;
    std::string stage3d_fx_url;
    std::string stage3d_gx_url;

    // A new member needs an entry here as well, or it stays outside the table. The keys are string
    // literals, so renaming a member does not change the JSON.
    static constexpr auto JsonFields() {
        using S = Stage3dInfo;
        return std::make_tuple(engine::JsonField{"_id", &S::_id}, engine::JsonField{"scene_id", &S::scene_id},
                               engine::JsonField{"file_url", &S::file_url}, engine::JsonField{"status", &S::status},
                               engine::JsonField{"stage3d_status", &S::stage3d_status},
                               engine::JsonField{"stage3d_fbx_url", &S::stage3d_fbx_url},
                               engine::JsonField{"stage3d_gltf_url", &S::stage3d_gltf_url},
                               engine::JsonField{"stage3d_zip_url", &S::stage3d_zip_url},
                               engine::JsonField{"stage3d_fx_url", &S::stage3d_fx_url},
                               engine::JsonField{"stage3d_gx_url", &S::stage3d_gx_url});
    }
};

}  // namespace quorrix
