/*
 * Swaps clips by pointer identity and leaves the states and transitions to the wrapped controller,
 * which may itself be an override.
 */
#include "engine/anim/AnimatorOverrideController.h"

#include <algorithm>

namespace engine {

void AnimatorOverrideController::SetOverride(const std::shared_ptr<AnimationClip>& original,
                                             std::shared_ptr<AnimationClip> replacement) {
    // Erasing first keeps one entry per original, and makes a null replacement a plain removal.
    std::erase_if(overrides_, [&](const auto& entry) { return entry.first == original; });
    if (replacement) overrides_.emplace_back(original, std::move(replacement));
}

std::shared_ptr<AnimationClip> AnimatorOverrideController::GetOverride(
    const std::shared_ptr<AnimationClip>& original) const {
    for (const auto& [authored, replacement] : overrides_)
        if (authored == original) return replacement;
    return nullptr;
}

const AnimatorController* AnimatorOverrideController::stateMachine() const {
    return runtimeAnimatorController ? runtimeAnimatorController->stateMachine() : nullptr;
}

std::shared_ptr<AnimationClip> AnimatorOverrideController::Resolve(
    const std::shared_ptr<AnimationClip>& authored) const {
    // The outermost override wins. An inner result is not looked up again: if the inner maps A to
    // B and this one B to C, A plays B.
    if (auto replacement = GetOverride(authored)) return replacement;
    return runtimeAnimatorController ? runtimeAnimatorController->Resolve(authored) : authored;
}

}  // namespace engine
