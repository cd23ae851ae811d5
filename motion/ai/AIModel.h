#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "engine/humanoid/Avatar.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"

namespace quorrix {

// A character the AI player drives, a T-pose reference or a playback skeleton: the pivot that root motion
// moves, the hips, and where the character stood when its default was taken.
class AIModel : public engine::Behaviour {
public:
    std::shared_ptr<const engine::Avatar> avatar;
    engine::Ref<engine::Transform> pivot;
    engine::Ref<engine::Transform> rootJoint;
    engine::Ref<engine::Transform> hipJoint;
    glm::vec3 defaultPosition{0.0f};
    glm::vec3 rootPosition{0.0f};
    glm::vec3 defaultHipPosition{0.0f};
    glm::vec3 defaultInputPosition{0.0f};
    float floorDistance = 0.0f;

    // Takes the avatar of the first animator below, this object as pivot and the first transform whose name
    // holds "hip" (else "center", else "pelvis"); without hips it logs and disables itself.
    void SetupAuto();
    // The hips' height above the floor straight below them; unchanged when nothing is below.
    void GetDistances();
    void SetDefaultPosition(glm::vec3 position);
    // Moves the pivot by the take's root travel since its start: x at half the world scale, z unscaled.
    void ApplyPositionDelta(glm::vec3 position);
    void ResetToDefault();
    void SetRootPos(glm::vec3 position) { rootPosition = position; }
    void SetInputStart(glm::vec3 position) { defaultInputPosition = position; }
};

}  // namespace quorrix
