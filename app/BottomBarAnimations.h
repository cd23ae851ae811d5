#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Animator;
}

namespace quorrix {

// Plays the opened page's tab animation in the bottom bar; the other tabs' animations are put away.
class BottomBarAnimations : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Animator>> barAnimator;  // indexed by MenuScreens

protected:
    void OnCreate() override;
};

}  // namespace quorrix
