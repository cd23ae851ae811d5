#pragma once

#include "engine/scene/Behaviour.h"

namespace quorrix::VisualiationTool {

// The camera rig's yaw node: a primary-button drag (or one finger) held for a moment turns it about the world
// up axis, easing out after release. Shift-drags and multi-finger gestures belong to the pan and zoom nodes.
class HoriPivot : public engine::Behaviour {
public:
    // Scene data.
    float rotationSpeed = 2.0f;  // degrees per unit of horizontal pointer axis
    float lerpSpeed = 2.0f;

    float speed() const { return speed_; }

protected:
    void OnUpdate() override;

private:
    static constexpr float kHoldBeforeOrbit = 0.1f;
    float speed_ = 0.0f;
    float holdTimer_ = 0.0f;
    int lastTouch_ = 0;
};

}  // namespace quorrix::VisualiationTool
