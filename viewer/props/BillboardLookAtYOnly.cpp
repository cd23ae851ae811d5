/*
 * Picks a target on the first enabling, then turns the node's heading towards it on each enabling
 * and, unless onlyRunOnce is set, in each update.
 */
#include "viewer/props/BillboardLookAtYOnly.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

namespace quorrix {

void BillboardLookAtYOnly::Initialize() {
    if (initialized) return;
    // Set even if no main camera is found, so a later enabling does not search again.
    initialized = true;
    if (!target)
        if (engine::Camera* camera = engine::Camera::main()) target = &camera->sceneObject();
}

void BillboardLookAtYOnly::Face() {
    if (!target) return;
    const glm::vec3 own = transform().position();
    const glm::vec3 other = target->transform().position();
    // The height difference is dropped, which keeps the node upright however high the target is.
    const glm::vec3 direction(other.x - own.x, 0.0f, other.z - own.z);
    // Straight above or below: no heading to take.
    if (glm::dot(direction, direction) < 1e-12f) return;
    transform().SetRotation(glm::quatLookAtLH(glm::normalize(direction), glm::vec3(0.0f, 1.0f, 0.0f)));
}

void BillboardLookAtYOnly::OnEnable() {
    Initialize();
    Face();
}

void BillboardLookAtYOnly::OnUpdate() {
    if (!onlyRunOnce) Face();
}

}  // namespace quorrix
