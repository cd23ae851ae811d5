/*
 * Pans a pivot by the pointer's travel since the last frame and tilts it beyond two heights.
 * OnUpdate first settles the point the travel is measured from, then decides whether a pan is
 * under way. Only then does Pan move the pivot, followed by Tilt, which reads the height Pan has
 * just set. Flags kept from earlier frames tell when a gesture has changed kind and the origin
 * must be taken anew.
 */
#include "viewer/orbit/VertPivot.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/os/Screen.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/scene/Transform.h"
#include "viewer/orbit/OrbitInput.h"
#include "viewer/orbit/TuningPanels.h"
#include "viewer/orbit/OrbitPointer.h"
#include "viewer/studio/JumpAnimation.h"
#include "viewer/studio/PlaybackController.h"

namespace quorrix::Quorrix {

namespace {

using engine::Input;

// The cameras' rectangle on screen, the whole screen when no viewer says otherwise.
glm::vec2 CamerasSize() {
    const PlaybackController* playback = PlaybackController::instance();
    const engine::Rect rect = playback ? playback->camerasTargetPixelRect : engine::Rect{};
    if (rect.width > 0.0f && rect.height > 0.0f) return rect.size();
    // At least 1 each way, because Pan divides by this size.
    return {std::max(1, engine::Screen::width()), std::max(1, engine::Screen::height())};
}

}  // namespace

void VertPivot::OnStart() {
    jumpAnimation_ = JumpAnimation::instance();
    originalRotation_ = transform().localRotation();
}

void VertPivot::UpdateMouseOrigin() { mouseOrigin_ = OrbitPointer(); }

void VertPivot::OnUpdate() {
    if (showGUI)
        DrawPanTuningPanel(cameraTopLimit, cameraBottomLimit, thresholdTop, thresholdBottom, moveSpeed, rotationSpeed);
    const JumpAnimation* transport = jumpAnimation_.get();
    if (TransportHoldsCamera(transport) || engine::ImmediateGui::HoldsPointer()) return;
    const bool modifier = HaveAlternativeModifierInput();
    const bool primary = Input::GetMouseButton(0);
    const int touches = Input::touchCount();
    // With both buttons up and at most one finger down the cycle is over, so the next shift-drag
    // takes a fresh origin.
    if (!primary && !Input::GetMouseButton(1) && touches <= 1) alreadyStartedSettingMouseOriginForThisCycle_ = false;

    if (hadAlternativeModifierInput_) {
        if (!modifier) alreadyStartedSettingMouseOriginForThisCycle_ = false;
    } else if (hadOrbitInput_ && (!primary || touches == 2)) {
        // An orbit has just ended or gained a second finger. The pointer then jumps to the
        // midpoint, from 100 to 200 if the fingers are at 100 and 300, and the old origin would
        // count that jump as travel.
        UpdateMouseOrigin();
        alreadyStartedSettingMouseOriginForThisCycle_ = false;
    }
    // Shift pressed in the middle of a primary drag also starts a pan. The flag stops the origin
    // from being retaken in the following frames, which would leave no travel to measure.
    if (Input::GetMouseButtonDown(1) ||
        (modifier && (Input::GetMouseButtonDown(0) || (primary && !alreadyStartedSettingMouseOriginForThisCycle_)))) {
        UpdateMouseOrigin();
        alreadyStartedSettingMouseOriginForThisCycle_ = true;
    }

    const bool updating = HavePanningUpdateInput();
    // A primary drag without shift wins over a held secondary button: the pan ends here even if
    // `updating` is true.
    if ((primary && !modifier && touches <= 1) || (!HavePanningStartInput() && !updating)) {
        hadOrbitInput_ = HaveOrbitInput();
        ReportPan(false);
        return;
    }
    if (transport && transport->cameraAutomaticMovementAnimationOn) return;
    Pan(updating);
    hadOrbitInput_ = HaveOrbitInput();
    hadAlternativeModifierInput_ = modifier;
    lastMousePosition_ = OrbitPointer();
    ReportPan(updating);
}

void VertPivot::Pan(bool updating) {
    if (Input::touchCount() == 0) lastTouch_ = 0;
    holdTimer_ = updating ? holdTimer_ + 1 : 0;
    if (updating) {
        xSpeed_ = Input::GetAxis("Mouse X");
        ySpeed_ = -Input::GetAxis("Mouse Y");
    } else {
        const float ease = std::clamp(static_cast<float>(engine::Time::deltaTime()) * lerpSpeed, 0.0f, 1.0f);
        xSpeed_ = glm::mix(xSpeed_, 0.0f, ease);
        ySpeed_ = glm::mix(ySpeed_, 0.0f, ease);
    }
    const glm::vec2 pointer = OrbitPointer();
    // Travel counts as a share of the rectangle, so the pan does not depend on resolution: 200
    // pixels of a 1000 pixel width are 0.2, and a panSpeed of 4 makes that 0.8 units.
    const glm::vec2 fraction = (pointer - mouseOrigin_) / CamerasSize();
    const glm::vec3 step(fraction.x * panSpeed, -fraction.y * panSpeed, 0.0f);
    // The step lies in the pivot's own axes; its rotation carries it into the parent's space,
    // where the local position is measured.
    transform().SetLocalPosition(transform().localPosition() + transform().localRotation() * step);
    panned_ += step;
    // The origin follows the pointer, so the next frame adds only its own travel.
    mouseOrigin_ = pointer;
    if (affectRotation) Tilt();
}

void VertPivot::Tilt() {
    const float height = transform().position().y;
    // Between the thresholds the tilt stays as it was; it is not brought back to level.
    if (height < thresholdTop && height > thresholdBottom) return;
    rotationY_ += ySpeed_ * rotationSpeed * -0.8f;
    // With the default tilts the upper zone allows -30 to 1 degrees and the lower one 1 to 30. An
    // angle of -12 kept from above therefore becomes 1 on the first tilt below.
    if (height > thresholdTop) rotationY_ = ClampAngle(rotationY_, -maximumTilt, 1.0f);
    if (height < thresholdBottom) rotationY_ = ClampAngle(rotationY_, 1.0f, -minimumTilt);
    // Built from the starting rotation each time, so rotationY_ is the whole tilt and not a step
    // added to the last one.
    transform().SetLocalRotation(originalRotation_ * glm::angleAxis(glm::radians(rotationY_), glm::vec3(-1.0f, 0.0f, 0.0f)));
}

// A line when a pan ends, with how far it moved the pivot in its own plane, for whoever follows the camera in
// the log.
void VertPivot::ReportPan(bool updating) {
    if (updating) {
        wasPanning_ = true;
        return;
    }
    // Frames without a pan come here too; only the first one after a pan gets past, so the line is
    // logged once.
    if (!wasPanning_) return;
    wasPanning_ = false;
    char line[96];
    std::snprintf(line, sizeof line, "Camera panned by (%.3f, %.3f)", static_cast<double>(panned_.x),
                  static_cast<double>(panned_.y));
    engine::Log::Info(line);
    panned_ = glm::vec3(0.0f);
}

}  // namespace quorrix::Quorrix
