/*
 * One controller layer; defaultState and the transitions refer to states by index, so reordering
 * states changes what they mean.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimatorState.h"
#include "engine/anim/AnimatorTransition.h"

namespace engine {

struct AnimatorControllerLayer {
    std::string name;
    std::vector<AnimatorState> states;
    int defaultState = 0;
    std::vector<AnimatorTransition> transitions;
};

}  // namespace engine
