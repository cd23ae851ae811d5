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
    if (rootHumanScaleCompensationXZ) {
        const float scale = animatorComponent->humanScale();
        humanPose.bodyPosition.x /= scale;
        humanPose.bodyPosition.z /= scale;
    }
    humanPose.bodyRotation = pose.Body.rotation;
    humanPoseHandlerSet.SetHumanPose(humanPose);
}

}  // namespace quorrix
