/*
 * Wraps the animator's controller in an override controller at creation, so that another clip can
 * stand in for the controller's first one. PlaybackSetClip chooses that clip, while PlaybackStart
 * and PlaybackStop switch the animator on and off. Without an animator these calls do nothing.
 */
#include "motion/retarget/AnimationPlayback.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace quorrix {

void AnimationPlayback::OnCreate() {
    animatorComponent = GetComponent<engine::Animator>();
    if (!animatorComponent || !animatorComponent->runtimeAnimatorController) {
        engine::Log::Error("AnimationPlayback needs an animator with a controller on " + sceneObject().name());
        // The override controller stays null on this path, so PlaybackSetClip returns early.
        return;
    }
    animatorOverrideController =
        std::make_shared<engine::AnimatorOverrideController>(animatorComponent->runtimeAnimatorController);
    animatorComponent->runtimeAnimatorController = animatorOverrideController;
    const auto clips = animatorOverrideController->animationClips();
    if (!clips.empty()) initialClipToOverride = clips.front();
}

bool AnimationPlayback::RootMotion() const { return animatorComponent && animatorComponent->applyRootMotion; }

void AnimationPlayback::SetRootMotion(bool on) {
    if (animatorComponent) animatorComponent->applyRootMotion = on;
}

void AnimationPlayback::PlaybackStart() {
    if (animatorComponent) animatorComponent->SetEnabled(true);
}

void AnimationPlayback::PlaybackStop() {
    if (!animatorComponent) return;
    animatorComponent->SetEnabled(false);
    animatorComponent->Rebind();
}

void AnimationPlayback::PlaybackSetClip(std::shared_ptr<engine::AnimationClip> clip) {
    if (!animatorComponent || !animatorOverrideController || !initialClipToOverride) return;
    // The key stays the controller's original clip, not the one put in its place, so a second call
    // replaces the first override.
    animatorOverrideController->SetOverride(initialClipToOverride, std::move(clip));
    animatorComponent->Rebind();
}

}  // namespace quorrix
