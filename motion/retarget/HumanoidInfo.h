#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/scene/Transform.h"

namespace quorrix {

// A character's measurements, taken once in its placement, from which its hips are corrected after a
// muscle-space pose was written.
class HumanoidInfo {
public:
    engine::Ref<engine::Transform> rootBone;
    engine::Ref<engine::Transform> parent;
    glm::vec3 initRootPosition{0.0f};
    glm::vec3 rootOffset{0.0f};
    glm::vec3 height{0.0f};
    float sourceMotionHeight = 0.0f;
    float initialScale = 1.0f;

    HumanoidInfo() = default;
    // Measures now; the floor is found by a physics ray straight down from the hips.
    HumanoidInfo(engine::Transform& parentNode, engine::Transform& rootBoneNode, float sourceHeight);

    float CurrentScale() const;
    glm::vec3 RootOffset() const { return rootOffset * CurrentScale(); }
    glm::vec3 Height() const { return height * CurrentScale(); }
    // 1 while no source height is known: dividing by zero would send the hips to infinity.
    float MotionRatio() const;

    std::string ToString() const;
};

}  // namespace quorrix
