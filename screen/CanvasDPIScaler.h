#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/CanvasScaler.h"

namespace quorrix {

// Scales its canvas by the screen's density against a reference density, again on every resolution change.
class CanvasDPIScaler : public engine::Behaviour {
public:
    int baseDpi = 326;
    engine::Ref<engine::CanvasScaler> scaler;

    // Screen dots per inch / `baseDpi`: a 489 dpi screen gets 1.5.
    void UpdateScaleFactor();

protected:
    void OnCreate() override;
    void OnEnable() override;
};

}  // namespace quorrix
