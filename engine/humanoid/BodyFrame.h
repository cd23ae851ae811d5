#pragma once

#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// The rotation that takes direction `from` onto `to` along the shortest arc (both unit length).
glm::quat RotationBetween(const glm::vec3& from, const glm::vec3& to);

// A rig's body frame in its root's space from the joints' root-space positions: up from the hips towards
// the head, right from the left limbs to the right ones, each snapped to the nearest root axis so that rigs
// standing the same way get the same frame. Nothing when up and right cannot be told apart.
std::optional<glm::quat> FindBodyFrame(const glm::vec3& hips, const glm::vec3& head, const glm::vec3& leftArm,
                                       const glm::vec3& rightArm, const glm::vec3& leftLeg, const glm::vec3& rightLeg);

}  // namespace engine
