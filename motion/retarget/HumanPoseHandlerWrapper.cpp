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

// Takes the root out of its parent for one call and puts it back when the call ends, also on a failure.
class DetachedRoot {
public:
    explicit DetachedRoot(engine::Transform& root) : root_(root), parent_(root.parent()) {
        if (!parent_) return;
        siblingIndex_ = root.GetSiblingIndex();
        root.SetParent(nullptr, true);
    }
    ~DetachedRoot() {
        if (root_.parent() == parent_) return;
        root_.SetParent(parent_, true);
        root_.SetSiblingIndex(siblingIndex_);
    }
    DetachedRoot(const DetachedRoot&) = delete;
    DetachedRoot& operator=(const DetachedRoot&) = delete;

private:
    engine::Transform& root_;
    engine::Transform* parent_;
    int siblingIndex_ = 0;
};

// A Pose holds the hips' height in hips heights, so that motion relative to a root at the hips (Gen2 scans)
// stays there on every character; the humanoid pose moves them up and down in leg lengths from rest.
float InHipsHeights(const engine::Avatar& avatar, float bodyHeight) {
    return (avatar.humanScale() + (bodyHeight - 1.0f) * avatar.legLength()) / avatar.humanScale();
}

float InBodyHeight(const engine::Avatar& avatar, float hipsHeights) {
    return 1.0f + (hipsHeights - 1.0f) * avatar.humanScale() / avatar.legLength();
}

}  // namespace

HumanPoseHandlerWrapper::HumanPoseHandlerWrapper(engine::Animator& animator)
    : rootTransform(&animator.transform()),
      animatorComponent(&animator),
      humanPoseHandlerGet(CheckedAvatar(animator), animator.transform()),
      humanPoseHandlerSet(animator.avatar, animator.transform()) {}

void HumanPoseHandlerWrapper::GetHumanPose(Pose& pose) {
    DetachedRoot detached(*rootTransform);
    humanPoseHandlerGet.GetHumanPose(humanPose);
    pose.Muscles = humanPose.muscles;
    pose.Body.translation = humanPose.bodyPosition;
    pose.Body.translation.y = InHipsHeights(*animatorComponent->avatar, humanPose.bodyPosition.y);
    if (rootHumanScaleCompensationXZ) {
        const float scale = animatorComponent->humanScale();
        pose.Body.translation.x *= scale;
        pose.Body.translation.z *= scale;
    }
    pose.Body.rotation = humanPose.bodyRotation;
}

void HumanPoseHandlerWrapper::SetHumanPose(const Pose& pose) {
    DetachedRoot detached(*rootTransform);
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
