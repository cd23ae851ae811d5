/*
 * Lists the limb segments by which poses are compared between rigs, and measures where one points
 * as a unit vector, independent of the rig's size and facing.
 */
#include "engine/humanoid/LimbSegment.h"

#include <array>

#include <glm/geometric.hpp>

#include "engine/scene/Transform.h"

namespace engine {
namespace {

using B = HumanBodyBones;

// Only the spine has a second choice of end: without a mapped neck it runs from hips to head,
// while the neck segment yields nothing.
constexpr std::array<LimbSegment, 10> kSegments = {{
    {"left upper arm", B::LeftUpperArm, B::LeftLowerArm, B::LeftLowerArm},
    {"left forearm", B::LeftLowerArm, B::LeftHand, B::LeftHand},
    {"right upper arm", B::RightUpperArm, B::RightLowerArm, B::RightLowerArm},
    {"right forearm", B::RightLowerArm, B::RightHand, B::RightHand},
    {"left thigh", B::LeftUpperLeg, B::LeftLowerLeg, B::LeftLowerLeg},
    {"right thigh", B::RightUpperLeg, B::RightLowerLeg, B::RightLowerLeg},
    {"left shin", B::LeftLowerLeg, B::LeftFoot, B::LeftFoot},
    {"right shin", B::RightLowerLeg, B::RightFoot, B::RightFoot},
    {"spine", B::Hips, B::Neck, B::Head},
    {"neck", B::Neck, B::Head, B::Head},
}};

}  // namespace

std::span<const LimbSegment> LimbSegment::All() { return kSegments; }

std::optional<glm::vec3> LimbSegment::Direction(const Avatar& avatar, const Transform& root) const {
    const Transform* start = avatar.FindBone(root, from);
    const Transform* end = avatar.FindBone(root, to);
    if (!end) end = avatar.FindBone(root, orTo);
    if (!start || !end) return std::nullopt;
    const glm::vec3 along = end->position() - start->position();
    // Coincident ends have no direction, and normalizing a zero vector would give NaN.
    if (glm::length(along) < 1e-9f) return std::nullopt;
    // Root rotation times body frame maps body to world, so the inverse brings the world offset
    // back into the body frame.
    return glm::normalize(glm::inverse(root.rotation() * avatar.bodyFrame()) * along);
}

}  // namespace engine
