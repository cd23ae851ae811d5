#pragma once

#include "engine/core/SystemState.h"

namespace engine {

class Display;
class Runtime;
struct UiDrawList;

// Draws the interface over the screen after the cameras: every root canvas in order, one batch per texture.
class UiRenderer {
public:
    // Puts the interface into the running runtime's screen overlays (once per runtime).
    static void EnsureRegistered();
    // This frame's quads, without drawing (tests read them).
    static UiDrawList BuildDrawList();
    static void Draw(Display& display);

private:
    friend class Runtime;
    static SystemState NewSystem();
};

}  // namespace engine
