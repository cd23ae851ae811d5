#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class RectTransform;
}  // namespace engine

namespace quorrix {

// A snapshot of a rectangle's layout that can be written back later.
struct RectTransformInfo {
    glm::vec3 position{0.0f};
    glm::vec2 anchorMin{0.0f};
    glm::vec2 anchorMax{0.0f};
    glm::vec2 pivot{0.0f};
    glm::vec2 offsetMin{0.0f};
    glm::vec2 offsetMax{0.0f};

    RectTransformInfo() = default;
    explicit RectTransformInfo(const engine::RectTransform& source);

    // The offsets go last, so that they hold whatever the anchors did to the size.
    void SetRectTransform(engine::RectTransform& target) const;
    std::string ToString() const;
};

}  // namespace quorrix
