#pragma once

#include "engine/core/Event.h"

namespace engine {

// The window gaining (true) or losing the keyboard focus, raised by the runtime at its platform step.
class WindowFocus {
public:
    static Event<bool>& Changed();
};

}  // namespace engine
