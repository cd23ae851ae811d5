#pragma once

#include "engine/core/Object.h"

#include <glm/vec2.hpp>

namespace engine {

class SceneObject;

// One pointer's state as handlers see it. Positions are screen pixels from the lower left corner.
struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
    glm::vec2 scrollDelta{0.0f};
    bool dragging = false;
    // The element under the pointer when it went down, and the one the press went to.
    Ref<SceneObject> pointerPressRaycast;
    Ref<SceneObject> pointerPress;
    Ref<SceneObject> pointerDrag;
};

}  // namespace engine
