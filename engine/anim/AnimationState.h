#pragma once

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipBinding.h"

namespace engine {

// One named clip of an Animation component, with its own playback time and speed.
class AnimationState {
public:
    AnimationState(std::string name, std::shared_ptr<AnimationClip> clip)
        : wrapMode(clip->wrapMode), name_(std::move(name)), clip_(std::move(clip)) {}

    const std::string& name() const { return name_; }
    const std::shared_ptr<AnimationClip>& clip() const { return clip_; }
    float length() const { return clip_->length; }

    float time = 0.0f;  // seconds; may run past the length, the wrap mode decides what is shown
    float speed = 1.0f;
    bool enabled = false;  // playing
    AnimationWrapMode wrapMode;

    float normalizedTime() const { return length() > 0.0f ? time / length() : 0.0f; }
    void SetNormalizedTime(float value) { time = value * length(); }

    // The pose at the current time on the nodes below root.
    void Apply(Transform& root);

private:
    std::string name_;
    std::shared_ptr<AnimationClip> clip_;
    ClipBinding binding_;
};

}  // namespace engine
