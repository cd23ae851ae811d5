/*
 * Turns pointer movement into a shift of the node and, outside a band of heights, into a tilt.
 * OnUpdate decides when a drag begins and where its origin lies, then calls Pan while a panning
 * button is down. Pan uses up the movement since the origin and moves the origin along. The
 * button, modifier and pointer states kept from the previous frame drive these decisions, so they
 * are stored last.
 */
#include "viewer/comparison/VertPivot.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/ui/ImmediateGui.h"
#include "viewer/orbit/OrbitInput.h"
#include "viewer/orbit/TuningPanels.h"
#include "engine/core/Time.h"
#include "engine/os/Screen.h"
#include "engine/scene/Transform.h"

namespace quorrix::VisualiationTool {

void VertPivot::OnStart() {
    originalRotation_ = transform().localRotation();
}

void VertPivot::OnUpdate() {
    using engine::Input;
    if (showGUI)
        Quorrix::DrawPanTuningPanel(cameraTopLimit, cameraBottomLimit, thresholdTop, thresholdBottom, moveSpeed,
                                    rotationSpeed);
    if (engine::ImmediateGui::HoldsPointer()) return;
    const bool modifier = Quorrix::HaveAlternativeModifierInput();
    const bool primary = Input::GetMouseButton(0);
    const glm::vec2 pointer = Input::mousePosition();
    if (!primary && !Input::GetMouseButton(1) && !Input::GetMouseButton(2))
        alreadyStartedSettingMouseOriginForThisCycle_ = false;
    // Letting go of the modifier clears the flag, so pressing it again in the same drag sets a
    // fresh origin.
    if (hadAlternativeModifierInput_ && !modifier) {
        alreadyStartedSettingMouseOriginForThisCycle_ = false;
    } else if (!hadAlternativeModifierInput_ && hadOrbitInput_ && !primary) {
        mouseOrigin_ = pointer;
        alreadyStartedSettingMouseOriginForThisCycle_ = false;
    }
    // The last case is the modifier pressed in the middle of a primary drag: without a new origin,
    // the first pan would jump by all the distance covered before it.
    if (Input::GetMouseButtonDown(1) ||
        (modifier && (Input::GetMouseButtonDown(0) || (primary && !alreadyStartedSettingMouseOriginForThisCycle_)))) {
        mouseOrigin_ = pointer;
        alreadyStartedSettingMouseOriginForThisCycle_ = true;
    }
    if (Input::GetMouseButton(1) || (primary && modifier)) Pan(static_cast<float>(engine::Time::deltaTime()));
    hadOrbitInput_ = primary;
    hadAlternativeModifierInput_ = modifier;
    // Must follow Pan, which compares the pointer with this value to tell whether it moved.
    lastMousePosition_ = pointer;
}

void VertPivot::Pan(float dt) {
    using engine::Input;
    if (Input::touchCount() >= 2) {
        xSpeed_ = ySpeed_ = 0.0f;
        return;
    }
    const glm::vec2 pointer = Input::mousePosition();
    const bool moving = pointer != lastMousePosition_;
    if (moving) {
        xSpeed_ = Input::GetAxis("Mouse X");
        ySpeed_ = -Input::GetAxis("Mouse Y");
    } else {
        const float ease = std::clamp(dt * lerpSpeed, 0.0f, 1.0f);
        xSpeed_ = glm::mix(xSpeed_, 0.0f, ease);
        ySpeed_ = glm::mix(ySpeed_, 0.0f, ease);
    }
    const glm::vec2 screen(std::max(1, engine::Screen::width()), std::max(1, engine::Screen::height()));
    // The origin is reset below on each call, so this is one frame's movement: 192 of 1920 pixels
    // is 0.1, or 0.4 units at a panSpeed of 4.
    const glm::vec2 travel = (pointer - mouseOrigin_) / screen;
    engine::Transform& node = transform();
    glm::vec3 position = node.position() + node.rotation() * glm::vec3(travel.x * panSpeed, -travel.y * panSpeed, 0.0f);
    position.y = std::max(position.y, dontAllowDraggingBelowY);
    node.SetPosition(position);
    mouseOrigin_ = pointer;

    if (!affectRotation) return;
    const float height = node.position().y;
    const bool aboveTop = height >= thresholdTop;
    // Between the thresholds the node only pans. With both at their default 0 there is no such
    // band, and each height allows tilting.
    if (!aboveTop && height > thresholdBottom) return;
    rotationY_ += ySpeed_ * rotationSpeed * -0.8f;
    // With the default tilts, the bounds passed are -30 and 1 above the top threshold, and 1 and
    // 30 below the bottom one.
    rotationY_ = aboveTop ? Quorrix::ClampAngle(rotationY_, -maximumTilt, 1.0f)
                          : Quorrix::ClampAngle(rotationY_, 1.0f, -minimumTilt);
    // rotationY_ is the whole tilt, so it is applied to the starting rotation; applying it to the
    // current one would add it again each frame.
    node.SetLocalRotation(originalRotation_ * glm::angleAxis(glm::radians(rotationY_), glm::vec3(-1.0f, 0.0f, 0.0f)));
}

}  // namespace quorrix::VisualiationTool
