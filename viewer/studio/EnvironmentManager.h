#pragma once

#include "engine/core/Object.h"
#include "engine/render/Light.h"
#include "engine/render/RendererComponent.h"
#include "engine/scene/Behaviour.h"
#include "viewer/studio/EnvironmentPreset.h"

namespace quorrix {

// Gives the scene the look of the scan's rig generation.
class EnvironmentManager : public engine::Behaviour {
public:
    engine::Ref<engine::RendererComponent> ground;
    // The main light, whose shadow strength the preset sets.
    engine::Ref<engine::Light> directionalLight;
    EnvironmentPreset gen2Preset;
    EnvironmentPreset gen3Preset;

    void SetGen2Preset() { SetPreset(gen2Preset); }
    void SetGen3Preset() { SetPreset(gen3Preset); }
    void SetPreset(const EnvironmentPreset& preset);

    // The main light's shadow strength of the last preset.
    float directionalShadowIntensity() const { return directionalShadowIntensity_; }

private:
    float directionalShadowIntensity_ = 1.0f;
};

}  // namespace quorrix
