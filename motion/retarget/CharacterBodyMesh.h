#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/render/Mesh.h"
#include "motion/retarget/CharacterShape.h"

namespace quorrix {

// The skinned body of a generated character: one capsule per segment, each vertex bound to the segment's
// bone and blended with the neighbouring bone near a joint, so that joints bend smoothly.
class CharacterBodyMesh {
public:
    // `boneIndex` gives each bone's index in the renderer's bone list; bind poses are left to the caller.
    static std::shared_ptr<engine::Mesh> Build(const CharacterShape& shape, const std::map<std::string, int>& boneIndex);
};

}  // namespace quorrix
