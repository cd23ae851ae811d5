#pragma once

#include <memory>

#include <glm/vec4.hpp>

#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

namespace quorrix {

// One look of the studio: ground, sky, fog colour and the main light's shadow strength.
struct EnvironmentPreset {
    std::shared_ptr<engine::Material> groundMaterial;
    engine::Skybox skyboxMaterial;
    glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    // 0 to 1: how dark the main light's shadows are.
    float directionalShadowIntensity = 1.0f;
};

}  // namespace quorrix
