#pragma once

#include <glm/vec2.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger this frame. Positions are in screen pixels from the lower left corner.
struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};  // movement this frame
    float deltaTime = 0.0f;         // seconds since this finger's previous event
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
