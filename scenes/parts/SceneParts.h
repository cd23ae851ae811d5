#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/SceneObject.h"
#include "motion/retarget/LiveHumanoidReTargetingMultipleTargets.h"

namespace quorrix {

// Pieces that several scenes build alike.
class SceneParts {
public:
    // Places the transform at `position`, looking at `target` with world up.
    static void LookAt(engine::Transform& transform, glm::vec3 position, glm::vec3 target);
    // A retargeter on `host` with the three rig generations' source humanoids below a new "SourceHumanoids".
    static LiveHumanoidReTargetingMultipleTargets* AddRetargeter(engine::SceneObject& host);
    // The reference hand rig and its poses in a new "ReferenceHandRig", their fingers overriding the scan's.
    static void AddReferenceHandRig(LiveHumanoidReTargetingMultipleTargets& retargeter);
};

}  // namespace quorrix
