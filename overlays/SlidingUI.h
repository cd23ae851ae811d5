#pragma once

#include "engine/scene/Behaviour.h"

#include <glm/vec2.hpp>

namespace quorrix {

// A panel that slides off through one screen edge and back, easing out when it shows and in when it hides.
class SlidingUI : public engine::Behaviour {
public:
    enum class Direction { Up, Down, Left, Right };
    // How far past the edge the panel goes, as a share of the canvas beyond its half.
    static constexpr float Overshoot = 0.1f;

    Direction slideToScreenEdge = Direction::Down;
    float animDuration = 0.3f;
    bool visibleOnStart = true;
    bool delayedShow = true;
    bool isVisible = false;
    glm::vec2 visiblePos{0.0f};
    glm::vec2 offScreenPos{0.0f};

    void Show() { SetVisible(true, true); }
    void Hide() { SetVisible(false, true); }
    void SetVisible(bool onoff, bool isAnimated);
    bool GetVisible() const { return isVisible; }
    void SetDirection(Direction direction);

protected:
    void OnStart() override;

private:
    void ComputeOffScreenPosition();
};

}  // namespace quorrix
