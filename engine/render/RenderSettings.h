#pragma once

#include "engine/core/SystemState.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Runtime;

// The sky behind cameras that clear with the skybox: a gradient from the ground colour straight down, through
// the horizon colour, to the zenith colour straight up.
struct Skybox {
    glm::vec4 zenithColor{0.32f, 0.49f, 0.76f, 1.0f};
    glm::vec4 horizonColor{0.72f, 0.78f, 0.86f, 1.0f};
    glm::vec4 groundColor{0.37f, 0.35f, 0.33f, 1.0f};
};

// The environment shared by every camera: sky, ambient light and fog (exponential squared:
// visibility = exp(-(density * distance)^2)). Each runtime starts with the defaults below.
struct RenderSettings {
    Skybox skybox;
    glm::vec3 ambientLight{0.25f};
    bool fog = false;
    glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;

    // The running runtime's.
    static RenderSettings& Current();

private:
    friend class Runtime;
    static SystemState NewSystem();
};

}  // namespace engine
