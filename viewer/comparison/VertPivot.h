#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "engine/scene/Behaviour.h"

namespace quorrix::VisualiationTool {

// The camera rig's pan and tilt node: a right-button drag, or a shift-drag with the primary button, moves it
// in its own plane by the pointer's travel in fractions of the screen, never below a floor height; beyond the
// rotation thresholds the vertical drag tilts it instead.
class VertPivot : public engine::Behaviour {
public:
    // Scene data.
    float dontAllowDraggingBelowY = -0.5f;
    bool affectRotation = true;
    float thresholdTop = 0.0f;
    float thresholdBottom = 0.0f;
    float rotationSpeed = 0.0f;
    float lerpSpeed = 0.0f;
    float minimumTilt = -30.0f;
    float maximumTilt = 30.0f;
    float panSpeed = 4.0f;
    // The tuning panel's own values, and whether it shows.
    float cameraTopLimit = 0.0f;
    float cameraBottomLimit = 0.0f;
    float moveSpeed = 0.0f;
    bool showGUI = true;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void Pan(float dt);

    glm::quat originalRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec2 mouseOrigin_{0.0f};
    glm::vec2 lastMousePosition_{0.0f};
    float xSpeed_ = 0.0f;
    float ySpeed_ = 0.0f;
    float rotationY_ = 0.0f;
    bool hadAlternativeModifierInput_ = false;
    bool hadOrbitInput_ = false;
    bool alreadyStartedSettingMouseOriginForThisCycle_ = false;
};

}  // namespace quorrix::VisualiationTool
