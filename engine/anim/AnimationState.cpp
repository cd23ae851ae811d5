/*
 * Binds the clip to the root on first use or when the root changes, then poses it at the wrapped
 * time.
 */
#include "engine/anim/AnimationState.h"

namespace engine {

void AnimationState::Apply(Transform& root) {
    if (!binding_.BoundTo(clip_.get(), root)) binding_ = ClipBinding(clip_, root);
    binding_.Apply(clip_->WrapTime(time, wrapMode));
}

}  // namespace engine
