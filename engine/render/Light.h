#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/LightType.h"
#include "engine/scene/Behaviour.h"

namespace engine {

// A directional light shines along its object's +Z; a point light from its object's position out to `range`.
class Light final : public Behaviour {
public:
    ~Light() override;

    LightType type = LightType::Directional;
    glm::vec4 color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;
    // How dark the shadows of a directional light are, 0 to 1: 0 casts none, 1 leaves only the ambient light.
    // The first directional light casts them.
    float shadowStrength = 0.0f;

    // Every enabled light on an active object.
    static std::vector<Light*> allLights();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
