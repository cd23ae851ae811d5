#pragma once

#include <glm/vec4.hpp>

#include "engine/scene/Behaviour.h"

namespace quorrix {

// The renderer scene's three colours: floor dots, floor and screen frame.
class ColorControls final : public engine::Behaviour {
public:
    glm::vec4 dots{0.992f, 0.49f, 0.416f, 1.0f};
    glm::vec4 ground{0.33f, 0.33f, 0.336f, 1.0f};
    glm::vec4 frame{0.33f, 0.33f, 0.33f, 1.0f};

    // The object named "Floor" takes `ground`.
    void SetGroundColor() const;
    // Every object tagged "Grid Square" takes `dots`.
    void SetDotsColor() const;
    glm::vec4 GetFrameColor() const { return frame; }
    glm::vec4 GetDotsColor() const { return dots; }
};

}  // namespace quorrix
