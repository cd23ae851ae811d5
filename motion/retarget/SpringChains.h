#pragma once

#include <vector>

#include "engine/scene/SceneObject.h"
#include "motion/retarget/DynamicBoneExt.h"

namespace quorrix {

// The spring-bone chains a character file brings: each node whose name starts with "Spring" below a node
// whose name does not roots one chain, swung like hair after the character's motion.
class SpringChains {
public:
    static constexpr const char* kPrefix = "Spring";

    // One spring-bone component per chain on `character`, in depth-first order of their roots.
    static std::vector<DynamicBoneExt*> Add(engine::SceneObject& character);
};

}  // namespace quorrix
