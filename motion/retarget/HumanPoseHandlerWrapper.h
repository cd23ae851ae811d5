#pragma once

#include "engine/anim/Animator.h"
#include "engine/humanoid/HumanPoseHandler.h"
#include "motion/retarget/Pose.h"

namespace quorrix {

// Reads and writes the muscle-space pose of one humanoid character. The pose is relative to the character's
// root, so the root stays where it is in its parent.
class HumanPoseHandlerWrapper {
public:
    // Throws std::invalid_argument "The passed Animator does not contain a valid humanoid avatar: <object>"
    // when the animator has no valid human avatar.
    explicit HumanPoseHandlerWrapper(engine::Animator& animator);

    bool RootHumanScaleCompensationXZ() const { return rootHumanScaleCompensationXZ; }
    void SetRootHumanScaleCompensationXZ(bool value) { rootHumanScaleCompensationXZ = value; }

    void GetHumanPose(Pose& pose);
    void SetHumanPose(const Pose& pose);

    engine::Transform* root() const { return rootTransform.get(); }
    engine::Animator* animator() const { return animatorComponent.get(); }

private:
    engine::Ref<engine::Transform> rootTransform;
    engine::Ref<engine::Animator> animatorComponent;
    bool rootHumanScaleCompensationXZ = false;
    engine::HumanPoseHandler humanPoseHandlerGet;
    engine::HumanPoseHandler humanPoseHandlerSet;
    engine::HumanPose humanPose;
};

}  // namespace quorrix
