#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/anim/RuntimeAnimatorController.h"

namespace engine {

// Plays another controller's state machine with some or all of its clips replaced.
class AnimatorOverrideController final : public RuntimeAnimatorController {
public:
    AnimatorOverrideController() = default;
    explicit AnimatorOverrideController(std::shared_ptr<RuntimeAnimatorController> controller)
        : runtimeAnimatorController(std::move(controller)) {}

    std::shared_ptr<RuntimeAnimatorController> runtimeAnimatorController;

    // `replacement` plays wherever `original` was authored; null removes the override.
    void SetOverride(const std::shared_ptr<AnimationClip>& original, std::shared_ptr<AnimationClip> replacement);
    std::shared_ptr<AnimationClip> GetOverride(const std::shared_ptr<AnimationClip>& original) const;

    const AnimatorController* stateMachine() const override;
    std::shared_ptr<AnimationClip> Resolve(const std::shared_ptr<AnimationClip>& authored) const override;

private:
    std::vector<std::pair<std::shared_ptr<AnimationClip>, std::shared_ptr<AnimationClip>>> overrides_;
};

}  // namespace engine
