#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/SceneObject.h"

namespace quorrix {

// Hangs `camera` on the studio's orbit rig, turning about `pivot`: the yaw pivot "Camera-horizontalPivot",
// below it the pan and tilt pivot, and on the camera the field-of-view zoom. The camera keeps its place.
void BuildCameraRig(engine::SceneObject& camera, glm::vec3 pivot);

}  // namespace quorrix
