#pragma once

#include <string>

namespace engine {

// A jump to state `to` of the same layer, taken at once when `parameter` (a trigger, consumed, or a bool)
// is set while the layer is in state `from` (-1: any state).
struct AnimatorTransition {
    int from = -1;
    int to = 0;
    std::string parameter;
};

}  // namespace engine
