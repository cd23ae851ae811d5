/*
 * Turns a pinch and the wheel into fixed steps of field of view, all applied through Zoom, which
 * limits and logs the result. The background camera is copied last, so it takes on both inputs'
 * changes in the same frame. The tuning panel is drawn ahead of the early returns and so still
 * shows while the interface or the transport blocks zooming.
 */
#include "viewer/orbit/PinchZoom.h"

#include <algorithm>
#include <cstdio>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "viewer/orbit/OrbitInput.h"
#include "viewer/orbit/TuningPanels.h"
#include "viewer/studio/JumpAnimation.h"
#include "viewer/studio/PlaybackController.h"

namespace quorrix::Quorrix {

namespace {

using engine::Input;

// Fingers further apart than this, in pixels, than they were a movement earlier count as spreading.
constexpr float kSpreading = 5.0f;

// Speed in pixels per second; a touch with no elapsed time counts as still, which avoids dividing
// by zero.
float SpeedOf(const engine::Touch& touch) {
    return touch.deltaTime > 0.0f ? glm::length(touch.deltaPosition) / touch.deltaTime : 0.0f;
}

}  // namespace

void PinchZoom::OnStart() {
    if (const auto* camera = GetComponent<engine::Camera>()) currentZoomLevel_ = camera->fieldOfView;
    jumpAnimation_ = JumpAnimation::instance();
}

void PinchZoom::OnUpdate() {
    if (showGUI) DrawZoomTuningPanel(speed, maxOut, maxIn);
    auto* camera = GetComponent<engine::Camera>();
    if (!camera) return;
    const PlaybackController* playback = PlaybackController::instance();
    if ((playback && playback->IsMouseOverUI()) || TransportHoldsCamera(jumpAnimation_.get())) return;
    Pinch(*camera);
    const float wheel = Input::GetAxis("Mouse ScrollWheel");
    if (wheel < 0.0f) Zoom(*camera, speed);
    if (wheel > 0.0f) Zoom(*camera, -speed);
    if (engine::Camera* background = bgCam.get()) background->fieldOfView = camera->fieldOfView;
}

void PinchZoom::Pinch(engine::Camera& camera) {
    if (Input::touchCount() != 2) return;
    const engine::Touch first = Input::GetTouch(0);
    const engine::Touch second = Input::GetTouch(1);
    if (first.phase != engine::TouchPhase::Moved || second.phase != engine::TouchPhase::Moved) return;
    const glm::vec2 currentDistance = first.position - second.position;
    const glm::vec2 previousDistance =
        (first.position - first.deltaPosition) - (second.position - second.deltaPosition);
    const float touchDelta = glm::length(currentDistance) - glm::length(previousDistance);
    if (SpeedOf(first) <= minPinchSpeed || SpeedOf(second) <= minPinchSpeed) return;
    // With the default minDistance of 5, the sign of touchDelta decides: 3 pixels of spreading
    // give 8, above 5, and narrow the view, while -2 gives 3 and widens it. The size of the
    // movement does not change the step.
    Zoom(camera, touchDelta + minDistance <= kSpreading ? speed : -speed);
}

void PinchZoom::Zoom(engine::Camera& camera, int degrees) {
    // A starting view outside the limits jumps to them on the first step: 60 degrees less 3 is 57,
    // which becomes 40 with the defaults. maxIn must stay at or below maxOut for std::clamp.
    camera.fieldOfView = std::clamp(camera.fieldOfView + static_cast<float>(degrees), static_cast<float>(maxIn),
                                    static_cast<float>(maxOut));
    currentZoomLevel_ = camera.fieldOfView;
    char line[48];
    std::snprintf(line, sizeof line, "Camera field of view: %.0f", static_cast<double>(currentZoomLevel_));
    engine::Log::Info(line);
}

}  // namespace quorrix::Quorrix
