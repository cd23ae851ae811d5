#pragma once

#include <span>

#include <glm/mat4x4.hpp>

#include "engine/render/DrawItem.h"
#include "engine/render/LightItem.h"

namespace engine {

// The depth of the casters as a directional light sees them, over a box fitted round them, so that surfaces
// can tell whether the light reaches them. A surface outside the box is lit, unless it lies beyond the
// casters, where their shadow still falls. Needs a current GL context.
class ShadowMap {
public:
    static constexpr int kSize = 1024;

    ShadowMap() = default;
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;
    ~ShadowMap();

    // Fits the light's box round the items and binds the map's framebuffer, cleared, for the caster draws;
    // false when there is nothing to cast.
    bool Begin(const LightItem& light, std::span<const DrawItem* const> casters);
    // From world space to the map: x, y its texture coordinates, z the depth to compare, all 0 to 1.
    const glm::mat4& worldToShadow() const { return worldToShadow_; }
    // The light's view and projection for drawing the casters.
    const glm::mat4& lightViewProjection() const { return lightViewProjection_; }
    // The depth texture, compared by the sampler: 1 where lit, 0 in shadow.
    unsigned depthTexture() const { return depthTexture_; }

private:
    bool EnsureObjects();

    unsigned generation_ = 0;
    unsigned framebuffer_ = 0;
    unsigned depthTexture_ = 0;
    glm::mat4 lightViewProjection_{1.0f};
    glm::mat4 worldToShadow_{1.0f};
};

}  // namespace engine
