#pragma once

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"

namespace engine {

// A state of a controller layer: the clip it plays and how fast.
struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> motion;
    float speed = 1.0f;
};

}  // namespace engine
