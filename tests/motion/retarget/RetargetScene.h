#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "common/RigType.h"
#include "engine/scene/SceneObject.h"
#include "motion/retarget/LiveHumanoidReTargetingMultipleTargets.h"
#include "motion/retarget/SkeletonDescription.h"

namespace retarget_test {

// A retargeter with the three source humanoids of the assets, a floor whose top is at y = 0, and helpers
// for generic sources and characters.
struct RetargetScene {
    RetargetScene();

    static quorrix::SkeletonDescription Description(quorrix::RigType rigType);
    // A generic source: the generation's skeleton at rest below a new root, without any avatar.
    static engine::SceneObject* MakeGeneric(quorrix::RigType rigType, const std::string& name = "Generic");
    static engine::SceneObject* MakeCharacter(const std::string& name, float height = 1.75f,
                                              glm::vec3 position = glm::vec3(0.0f));

    engine::SceneObject* sourceLegacy = nullptr;
    engine::SceneObject* sourceGen2 = nullptr;
    engine::SceneObject* sourceGen3 = nullptr;
    engine::SceneObject* floor = nullptr;
    engine::SceneObject* retargeterObject = nullptr;
    quorrix::LiveHumanoidReTargetingMultipleTargets* retargeter = nullptr;
};

}  // namespace retarget_test
