#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Transform.h"

namespace quorrix {

// One view of the camera rig: the pitch of the horizontal pivot, the yaw and position (the point looked at)
// of the vertical pivot, and the camera's distance from that point. A view given by angles derives its
// rotations on every read; one made from rotations keeps them.
struct CameraPosition {
    float xEulerRotation = 0.0f;
    float yEulerRotation = 0.0f;
    glm::vec3 position{0.0f};
    float zoom = 0.0f;
    bool initialized = false;
    glm::quat xRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat yRotation{1.0f, 0.0f, 0.0f, 0.0f};

    CameraPosition() = default;
    CameraPosition(float pitch, float yaw, glm::vec3 lookPoint, float distance)
        : xEulerRotation(pitch), yEulerRotation(yaw), position(lookPoint), zoom(distance) {}
    CameraPosition(glm::quat pitch, glm::quat yaw, glm::vec3 lookPoint, float distance)
        : xEulerRotation(engine::Transform::ToEuler(pitch).x),
          yEulerRotation(engine::Transform::ToEuler(yaw).y),
          position(lookPoint),
          zoom(distance),
          initialized(true),
          xRotation(pitch),
          yRotation(yaw) {}

    glm::quat XRotation() {
        if (!initialized) xRotation = glm::angleAxis(glm::radians(xEulerRotation), glm::vec3(1.0f, 0.0f, 0.0f));
        return xRotation;
    }
    glm::quat YRotation() {
        if (!initialized) yRotation = glm::angleAxis(glm::radians(yEulerRotation), glm::vec3(0.0f, 1.0f, 0.0f));
        return yRotation;
    }
};

}  // namespace quorrix
