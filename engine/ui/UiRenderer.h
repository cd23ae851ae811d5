#pragma once

namespace engine {

class Display;
struct UiDrawList;

// Draws the interface over the screen after the cameras: every root canvas in order, one batch per texture.
class UiRenderer {
public:
    // Puts the interface into the renderer's screen overlays (once).
    static void EnsureRegistered();
    // This frame's quads, without drawing (tests read them).
    static UiDrawList BuildDrawList();
    static void Draw(Display& display);
};

}  // namespace engine
