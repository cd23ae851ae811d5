#pragma once

#include <string>

#include "engine/core/Result.h"
#include "engine/scene/SceneObject.h"
#include "motion/retarget/SkeletonDescription.h"

namespace quorrix {

// Makes a humanoid scene object from a skeleton description: the nodes at rest below a new root, which
// carries an animator with the human avatar of the description's bone map.
class HumanoidRigBuilder {
public:
    // Fails, building nothing, when the bone map names a bone the humanoid system does not know.
    static engine::Result<engine::SceneObject*> Build(const std::string& name, const SkeletonDescription& description,
                                                      engine::Transform* parent = nullptr);
};

}  // namespace quorrix
