#pragma once

#include "engine/scene/Behaviour.h"

namespace quorrix {

// Keeps the main camera's framing across orientations: the field of view follows the screen's aspect from a
// 60 degree reference, halved when the screen is higher than wide.
class AdjustCamBasedOnDeviceOrientation : public engine::Behaviour {
public:
    float initialAspect = 0.0f;  // the reference field of view, in degrees, once started
    float lastStoredAspect = 0.0f;

    // The field of view for a screen of this aspect (width / height).
    static float FieldOfViewFor(float aspect, float reference);

protected:
    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace quorrix
