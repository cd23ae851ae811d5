#pragma once

#include <glm/vec3.hpp>

#include "engine/render/LightType.h"

namespace engine {

// A light as the draw pass uses it, in world space.
struct LightItem {
    LightType type = LightType::Directional;
    glm::vec3 position{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // the way a directional light travels
    glm::vec3 color{1.0f};                  // colour times intensity
    float range = 10.0f;
    float shadowStrength = 0.0f;
};

}  // namespace engine
