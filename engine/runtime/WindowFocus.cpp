/*
 * Keeps the focus event in a function-local static, so it outlasts any one Runtime.
 */
#include "engine/runtime/WindowFocus.h"

namespace engine {

Event<bool>& WindowFocus::Changed() {
    static Event<bool> changed;
    return changed;
}

}  // namespace engine
