/*
 * Records an offset to a target once, then places the object from the target's current position on
 * each update. Init takes the offset at start, or on a later update if there was no target yet;
 * OnUpdate then picks child, local or world mode, in that order of precedence.
 */
#include "viewer/comparison/FollowTransform.h"

namespace quorrix::VisualiationTool {

void FollowTransform::OnStart() {
    initialPosition_ = transform().position();
    initialRotation_ = transform().rotation();
    Init();
}

void FollowTransform::Init() {
    engine::Transform* target = transformToFollow.get();
    if (!target) {
        initialized_ = false;
        return;
    }
    // Target minus own position, so OnUpdate subtracts it: target 5 and object 3 give 2, and a
    // target at 9 puts the object at 7. It is taken before the parenting, which changes what the
    // local position is relative to.
    initialOffset_ = useLocalPosAndRot ? target->localPosition() - transform().localPosition()
                                       : target->position() - transform().position();
    if (justMakeItAChild) transform().SetParent(target, true);
    initialized_ = true;
}

void FollowTransform::OnUpdate() {
    engine::Transform* target = transformToFollow.get();
    if (!target && resetToInitialPosAndRotWhenMissingTransformToFollow) {
        transform().SetPosition(initialPosition_);
        transform().SetRotation(initialRotation_);
    }
    if (!initialized_) Init();
    if (!target) return;
    // As a child the hierarchy carries the label; adding the extra offset every frame would move it on
    // without end, so child mode leaves it alone.
    if (justMakeItAChild) return;
    if (useLocalPosAndRot) {
        transform().SetLocalPosition(target->localPosition() - initialOffset_);
        if (alsoCopyRotation) transform().SetLocalRotation(target->localRotation());
        return;
    }
    transform().SetPosition(target->position() - initialOffset_ + additionalOffset);
    if (alsoCopyRotation) transform().SetRotation(target->rotation());
}

}  // namespace quorrix::VisualiationTool
