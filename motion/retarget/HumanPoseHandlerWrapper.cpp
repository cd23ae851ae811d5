/*
 * Translates between the engine's humanoid pose and the project's Pose, in which the hips' height
 * is counted in hips heights and x and z can be scaled by the character's size. Reading and
 * writing apply inverse conversions, so a Pose read from one character can be written to another
 * of different proportions. Both directions share one pose buffer, which each call overwrites.
 */
#include "motion/retarget/HumanPoseHandlerWrapper.h"

#include <stdexcept>

#include "engine/scene/SceneObject.h"

namespace quorrix {

namespace {

const std::shared_ptr<engine::Avatar>& CheckedAvatar(engine::Animator& animator) {
    const auto& avatar = animator.avatar;
    if (!avatar || !avatar->isHuman())
        throw std::invalid_argument("The passed Animator does not contain a valid humanoid avatar: " +
                                    animator.sceneObject().name());
    return avatar;
}

// A Pose holds the hips' height in hips heights, so that motion relative to a root at the hips (Gen2 scans)
// stays there on every character; the humanoid pose moves them up and down in leg lengths from rest.
float InHipsHeights(const engine::Avatar& avatar, float bodyHeight) {
    // Height 1 is the rest height and stays 1. With scale 1.0 and leg length 0.8, a body height of
    // 0.9 gives (1.0 - 0.1 * 0.8) / 1.0 = 0.92.
    return (avatar.humanScale() + (bodyHeight - 1.0f) * avatar.legLength()) / avatar.humanScale();
}

// Exact inverse of InHipsHeights, so change both together: 0.92 with the same measures gives 1 -
// 0.08 / 0.8 = 0.9.
float InBodyHeight(const engine::Avatar& avatar, float hipsHeights) {
    return 1.0f + (hipsHeights - 1.0f) * avatar.humanScale() / avatar.legLength();
}

}  // namespace

// The avatar check runs while humanPoseHandlerGet is built. That member is declared before
// humanPoseHandlerSet, which can therefore take the avatar unchecked.
HumanPoseHandlerWrapper::HumanPoseHandlerWrapper(engine::Animator& animator)
    : rootTransform(&animator.transform()),
      animatorComponent(&animator),
      humanPoseHandlerGet(CheckedAvatar(animator), animator.transform()),
      humanPoseHandlerSet(animator.avatar, animator.transform()) {}

void HumanPoseHandlerWrapper::GetHumanPose(Pose& pose) {
    humanPoseHandlerGet.GetHumanPose(humanPose);
    pose.Muscles = humanPose.muscles;
    pose.Body.translation = humanPose.bodyPosition;
    pose.Body.translation.y = InHipsHeights(*animatorComponent->avatar, humanPose.bodyPosition.y);
    // SetHumanPose divides by its own character's scale: x 0.5 read at scale 1.2 becomes 0.6, and
    // is written at scale 0.8 as 0.75.
    if (rootHumanScaleCompensationXZ) {
        const float scale = animatorComponent->humanScale();
        pose.Body.translation.x *= scale;
        pose.Body.translation.z *= scale;
    }
    pose.Body.rotation = humanPose.bodyRotation;
}

void HumanPoseHandlerWrapper::SetHumanPose(const Pose& pose) {
    humanPose.muscles = pose.Muscles;
    humanPose.bodyPosition = pose.Body.translation;
    humanPose.bodyPosition.y = InBodyHeight(*animatorComponent->avatar, pose.Body.translation.y);
    if (rootHumanScaleCompensationXZ) {
        const float scale = animatorComponent->humanScale();
        humanPose.bodyPosition.x /= scale;
        humanPose.bodyPosition.z /= scale;
    }
    humanPose.bodyRotation = pose.Body.rotation;
    humanPoseHandlerSet.SetHumanPose(humanPose);
}

}  // namespace quorrix
