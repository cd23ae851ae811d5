#pragma once

#include <memory>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

class AnimatorController;

// What an Animator plays: a controller's state machine, with each authored clip resolved to the clip that
// actually plays (an override controller swaps them).
class RuntimeAnimatorController {
public:
    virtual ~RuntimeAnimatorController() = default;
    virtual const AnimatorController* stateMachine() const = 0;
    virtual std::shared_ptr<AnimationClip> Resolve(const std::shared_ptr<AnimationClip>& authored) const = 0;
    // The state machine's authored clips, each once, in state order.
    std::vector<std::shared_ptr<AnimationClip>> animationClips() const;
};

}  // namespace engine
