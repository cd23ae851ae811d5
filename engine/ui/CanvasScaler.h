#pragma once

#include "engine/scene/Behaviour.h"

#include <glm/vec2.hpp>

namespace engine {

// How big a canvas unit is on the screen.
class CanvasScaler final : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    // ConstantPixelSize: screen pixels per canvas unit.
    float scaleFactor = 1.0f;
    // ScaleWithScreenSize: the canvas keeps this size, matched on width (0) to height (1) geometrically.
    glm::vec2 referenceResolution{800.0f, 600.0f};
    float matchWidthOrHeight = 0.0f;
    // ConstantPhysicalSize: a canvas unit is 1/physicalUnitDpi inch at the screen's density.
    float physicalUnitDpi = 96.0f;

    // Screen pixels per canvas unit for a canvas covering `screenSize` pixels.
    float EffectiveScaleFactor(glm::vec2 screenSize) const;
};

}  // namespace engine
