#pragma once

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/scene/Behaviour.h"

namespace quorrix {

// Plays clips on the animator beside it by swapping the first clip of its controller.
class AnimationPlayback : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animatorComponent;
    std::shared_ptr<engine::AnimatorOverrideController> animatorOverrideController;
    std::shared_ptr<engine::AnimationClip> initialClipToOverride;

    bool RootMotion() const;
    void SetRootMotion(bool on);

    void PlaybackStart();
    // Stops the animator and puts the character back in its bind pose.
    void PlaybackStop();
    void PlaybackSetClip(std::shared_ptr<engine::AnimationClip> clip);

protected:
    void OnCreate() override;
};

}  // namespace quorrix
