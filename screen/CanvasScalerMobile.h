#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/CanvasScaler.h"

namespace quorrix {

// Scales a canvas by the screen's shorter side whenever the screen's size changes (and only then).
class CanvasScalerMobile : public engine::Behaviour {
public:
    static constexpr float kScalePerPixel = 0.004f;

    engine::Ref<engine::CanvasScaler> canvasScaler;
    // The screen size last applied.
    glm::vec2 resolution{0.0f, 0.0f};

    void OnResolutionChange();

protected:
    void OnUpdate() override { OnResolutionChange(); }
};

}  // namespace quorrix
