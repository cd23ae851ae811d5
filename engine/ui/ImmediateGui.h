#pragma once

#include <string_view>

#include "engine/core/SystemState.h"

namespace engine {

class Display;
class Runtime;

// Immediate-mode developer panels on Dear ImGui: components call these in their update step, and what was
// called in a frame is drawn over the screen after the interface. Rectangles are x, y from the top left of the
// screen, width and height, in pixels; the pointer comes from Input.
class ImmediateGui {
public:
    struct Box {
        float x, y, width, height;
    };

    static void Label(const Box& box, std::string_view text);
    // A horizontal slider from `min` to `max` (either way round); true when the user moved it this frame.
    static bool Slider(const Box& box, std::string_view id, float& value, float min, float max);
    // True in the frame the button is clicked.
    static bool Button(const Box& box, std::string_view text);
    // A panel's control is being pressed or dragged: the pointer is not the scene's then.
    static bool HoldsPointer();

private:
    friend class Runtime;
    // Each runtime starts with no frame under way and no overlay.
    static SystemState NewSystem();
    static void BeginFrameIfDue();
    static void Draw(Display& display);
};

}  // namespace engine
