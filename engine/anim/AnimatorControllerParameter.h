/*
 * A named parameter with its starting value: defaultFloat is read for Float and defaultBool for
 * Bool, while triggers start unset.
 */
#pragma once

#include <string>

namespace engine {

enum class AnimatorControllerParameterType { Float, Bool, Trigger };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Bool;
    float defaultFloat = 0.0f;
    bool defaultBool = false;
};

}  // namespace engine
