#pragma once

#include <vector>

#include "engine/anim/AnimatorControllerLayer.h"
#include "engine/anim/AnimatorControllerParameter.h"
#include "engine/anim/RuntimeAnimatorController.h"

namespace engine {

// Layers of states with their clips, and the parameters that triggers and bools set.
class AnimatorController final : public RuntimeAnimatorController {
public:
    std::vector<AnimatorControllerLayer> layers;
    std::vector<AnimatorControllerParameter> parameters;

    const AnimatorController* stateMachine() const override { return this; }
    std::shared_ptr<AnimationClip> Resolve(const std::shared_ptr<AnimationClip>& authored) const override {
        return authored;
    }
};

}  // namespace engine
