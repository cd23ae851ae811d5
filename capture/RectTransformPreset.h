#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace quorrix {

// One stored layout of an interface rectangle.
struct RectTransformPreset {
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    glm::vec3 position{0.0f};
    glm::vec3 eulerAngles{0.0f};
    glm::vec3 scale{1.0f};
};

}  // namespace quorrix
