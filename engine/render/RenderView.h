#pragma once

#include <cstdint>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/CameraClearFlags.h"

namespace engine {

// One camera's view for the draw pass: where it looks from, what it clears, and where it draws.
struct RenderView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 position{0.0f};
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    glm::vec4 backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    unsigned framebuffer = 0;
    glm::ivec4 viewport{0, 0, 1, 1};  // x, y from the target's lower left, width, height in pixels
    int supersampling = 1;             // drawn this many times larger in each direction, then reduced
    // Views of one frame share its shadow map: the casters are the same for every camera. 0 shares nothing.
    std::uint64_t frame = 0;
};

}  // namespace engine
