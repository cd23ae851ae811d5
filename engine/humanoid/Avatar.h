#pragma once

#include <array>
#include <optional>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/humanoid/HumanDescription.h"
#include "engine/humanoid/HumanTrait.h"

namespace engine {

class Transform;

// How a rig maps to the human body, with its T-pose reference: for each mapped bone its rotation in the
// rig root's space while the rig stands in that T-pose. Made by AvatarBuilder; shared by every copy of
// the rig, whose nodes are found by name below the root given.
class Avatar {
public:
    bool isHuman() const { return human_; }

    // The hips' height above the root in the T-pose reference, or above its feet when they reach below the
    // root (a rig whose nodes load kneeling), in root units.
    float humanScale() const { return humanScale_; }
    // Thigh plus shin in the T-pose reference (root units): the unit of the body's path.
    float legLength() const { return legLength_; }
    // The shared body frame (+X right, +Y up, +Z forward of the character) in the root's space.
    glm::quat bodyFrame() const { return bodyFrame_; }
    const HumanDescription& humanDescription() const { return description_; }

    bool HasBone(HumanBodyBones bone) const { return description_.human.contains(bone); }
    glm::quat referenceRotation(HumanBodyBones bone) const {
        return referenceRotation_[static_cast<std::size_t>(HumanTrait::Index(bone))];
    }

    // For a bone whose node hangs outside its human parent's node (a foot that is an IK target beside the
    // leg): where it sat in the parent bone's node at rest, so that posing can carry it along.
    const std::optional<glm::vec3>& offsetInParentBone(HumanBodyBones bone) const {
        return offsetInParentBone_[static_cast<std::size_t>(HumanTrait::Index(bone))];
    }

    // For a bone that points at another mapped bone (a spine link at the next, an upper arm at the elbow): that
    // bone, and the direction from one to the other in the T-pose reference, in the body frame. Nodes between
    // the two that the avatar does not map may turn it, so the pose reads where the segment really points.
    const std::optional<HumanBodyBones>& segmentEnd(HumanBodyBones bone) const {
        return segmentEnd_[static_cast<std::size_t>(HumanTrait::Index(bone))];
    }
    glm::vec3 segmentDirection(HumanBodyBones bone) const {
        return segmentDirection_[static_cast<std::size_t>(HumanTrait::Index(bone))];
    }

    // The node playing that bone below (or at) root; null when unmapped or absent.
    Transform* FindBone(const Transform& root, HumanBodyBones bone) const;

private:
    friend class AvatarBuilder;
    bool human_ = false;
    float humanScale_ = 1.0f;
    float legLength_ = 1.0f;
    glm::quat bodyFrame_{1.0f, 0.0f, 0.0f, 0.0f};
    HumanDescription description_;
    std::array<glm::quat, HumanTrait::BoneCount> referenceRotation_{};
    std::array<std::optional<glm::vec3>, HumanTrait::BoneCount> offsetInParentBone_{};
    std::array<std::optional<HumanBodyBones>, HumanTrait::BoneCount> segmentEnd_{};
    std::array<glm::vec3, HumanTrait::BoneCount> segmentDirection_{};
};

}  // namespace engine
