/*
 * Applies a preset's ground, sky, fog colour and shadow strength to the scene, skipping the ground
 * or the light when it is not assigned.
 */
#include "viewer/studio/EnvironmentManager.h"

namespace quorrix {

void EnvironmentManager::SetPreset(const EnvironmentPreset& preset) {
    if (ground) ground->sharedMaterial = preset.groundMaterial;
    engine::RenderSettings& settings = engine::RenderSettings::Current();
    settings.skybox = preset.skyboxMaterial;
    settings.fogColor = preset.fogColor;
    // Stored apart from the light, so the getter answers without one.
    directionalShadowIntensity_ = preset.directionalShadowIntensity;
    if (directionalLight) directionalLight->shadowStrength = preset.directionalShadowIntensity;
}

}  // namespace quorrix
