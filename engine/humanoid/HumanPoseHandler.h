#pragma once

#include <array>
#include <memory>

#include "engine/core/Object.h"
#include "engine/humanoid/Avatar.h"
#include "engine/humanoid/HumanPose.h"

namespace engine {

class Transform;

// Reads and writes the HumanPose of one character: the avatar's bones found below `root`. The root itself
// never moves; the pose is relative to it, so re-parenting the root changes nothing. Reading after writing
// gives the written pose back. Neither call allocates once the pose's muscle array has its size.
class HumanPoseHandler {
public:
    // Throws std::invalid_argument when the avatar is missing or not human, or when a required bone is not
    // below root: callers check the avatar first.
    HumanPoseHandler(std::shared_ptr<const Avatar> avatar, Transform& root);

    // The spine bones read the chain's turns at a sixth, a half and five sixths of its length, turned together
    // so that an even chain with those turns heads from the hips where this trunk does. A bone that points at
    // another reads the turn that points its segment where it points now, so that nodes between the two that
    // the avatar does not map still count.
    void GetHumanPose(HumanPose& pose) const;
    // Bone rotations and the hips position are written absolutely (each spine link taking the pose's spine
    // turns at the points of the chain it covers, all then turned together so that the trunk heads from the
    // hips where the pose's does); bones the avatar does not map, and the
    // positions of all bones but the hips, stay as they are, except that a bone hanging outside its human
    // parent's node (an IK foot beside the leg) keeps the place it had at rest in that parent.
    void SetHumanPose(const HumanPose& pose);

private:
    std::array<glm::quat, 3> LinkTurns(const HumanPose& pose) const;
    glm::quat SegmentBend(int bone, const glm::quat& turnNow, const glm::quat& fromWorld) const;
    // Between the hips in the body frame (root units) and the pose's body position.
    glm::vec3 BodyPosition(const glm::vec3& hips) const;
    glm::vec3 HipsPosition(const glm::vec3& bodyPosition) const;

    std::shared_ptr<const Avatar> avatar_;
    Ref<Transform> root_;
    std::array<Ref<Transform>, HumanTrait::BoneCount> bones_;
    // The node each bone's segment ends at, where nodes the avatar does not map lie between the two.
    std::array<Ref<Transform>, HumanTrait::BoneCount> segmentEnds_;
    // Mapped bones by depth below the root, so that a parent is written before its children.
    std::array<int, HumanTrait::BoneCount> writeOrder_{};
    int mappedCount_ = 0;
    // For each bone, the bone whose turn it reads: itself when mapped, else its nearest mapped ancestor.
    std::array<int, HumanTrait::BoneCount> readFrom_{};
    // For each mapped bone, the mapped bone whose node is its node's parent (-1 for none): its local turn
    // follows from the two written turns, without the parent's world placement.
    std::array<int, HumanTrait::BoneCount> parentBone_{};
    // Each bone's T-pose reference in the body frame.
    std::array<glm::quat, HumanTrait::BoneCount> referenceInBody_{};
    // The inverse of each bone's T-pose reference rotation, which every read turns by.
    std::array<glm::quat, HumanTrait::BoneCount> inverseReference_{};
    // Each bone's spine link (-1 for none).
    std::array<int, HumanTrait::BoneCount> spineLinkOf_{};
    // The spine's mapped links (Spine, Chest, UpperChest, from the first up to the neck's base) and the part of
    // the chain's length each covers. The pose's three spine bones hold the chain's turn at fixed points along
    // it, so that a chain of other link count or lengths bends where the source bent.
    struct SpineLink {
        int bone = 0;
        float from = 0.0f, to = 0.0f;
        glm::vec3 along{0.0f};  // to the next link, in the T-pose reference's body frame
    };
    std::array<SpineLink, 3> spine_{};
    int spineCount_ = 0;
    // The trunk: from the hips (by this offset, T-posed, in the body frame) along the links to this node.
    glm::vec3 hipsToSpine_{0.0f};
    Ref<Transform> trunkEnd_;
    // Bones outside their human parent's node, carried along with it after each write, and that parent's node.
    std::array<int, HumanTrait::BoneCount> carried_{};
    std::array<Ref<Transform>, HumanTrait::BoneCount> carrier_;
    int carriedCount_ = 0;
};

}  // namespace engine
