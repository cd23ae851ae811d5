/*
 * Turns the node by a fixed angle per frame, so the default 0.5 makes 30 degrees a second at 60
 * frames a second.
 */
#include "viewer/props/AutoRotate.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/input/Input.h"
#include "engine/scene/Transform.h"

namespace quorrix {

void AutoRotate::OnUpdate() {
    if (engine::Input::GetMouseButton(0)) return;
    const glm::quat step = glm::angleAxis(glm::radians(rotationSpeed), glm::vec3(0.0f, 1.0f, 0.0f));
    // Multiplying from the left keeps the axis the world's, even for a tilted node.
    transform().SetRotation(step * transform().rotation());
}

}  // namespace quorrix
