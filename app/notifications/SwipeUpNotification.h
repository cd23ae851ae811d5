#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"

#include <glm/vec2.hpp>

namespace quorrix {

class CanvasGroupSlider;

// A one-finger swipe up of more than 80 px while the banner is shown slides it out early.
class SwipeUpNotification : public engine::Behaviour {
public:
    static constexpr float swipeDistance = 80.0f;

    engine::Ref<CanvasGroupSlider> slider;

protected:
    void OnUpdate() override;

private:
    glm::vec2 start_{0.0f};
};

}  // namespace quorrix
