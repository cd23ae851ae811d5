#pragma once

#include "engine/scene/Behaviour.h"

namespace quorrix {

// Turns its node about the world's vertical axis, a step per frame, while the primary pointer button is up.
class AutoRotate : public engine::Behaviour {
public:
    float rotationSpeed = 0.5f;  // degrees per frame

protected:
    void OnUpdate() override;
};

}  // namespace quorrix
