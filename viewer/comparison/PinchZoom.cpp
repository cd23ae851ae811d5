/*
 * Changes the camera's field of view in fixed steps of `speed` degrees. A pinch contributes a
 * direction and a minimum finger speed, the wheel only its sign, so neither a wider pinch nor a
 * stronger scroll makes a frame's step larger. Both go through Zoom, which keeps the limits.
 */
#include "viewer/comparison/PinchZoom.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "viewer/orbit/TuningPanels.h"

namespace quorrix::VisualiationTool {

// Positive degrees widen the view and so zoom out: 39 plus 3 is held at a maxOut of 40. maxIn must
// not exceed maxOut, since std::clamp is undefined for reversed bounds.
void PinchZoom::Zoom(engine::Camera& camera, float degrees) const {
    camera.fieldOfView =
        std::clamp(camera.fieldOfView + degrees, static_cast<float>(maxIn), static_cast<float>(maxOut));
}

void PinchZoom::OnUpdate() {
    using engine::Input;
    if (showGUI) Quorrix::DrawZoomTuningPanel(speed, maxOut, maxIn);
    auto* camera = GetComponent<engine::Camera>();
    if (!camera) return;
    if (Input::touchCount() == 2) {
        const engine::Touch first = Input::GetTouch(0);
        const engine::Touch second = Input::GetTouch(1);
        if (first.phase == engine::TouchPhase::Moved && second.phase == engine::TouchPhase::Moved) {
            const float current = glm::distance(first.position, second.position);
            const float previous =
                glm::distance(first.position - first.deltaPosition, second.position - second.deltaPosition);
            // Positive when the fingers spread. At the default minDistance of 5, a delta of 2
            // makes 7 and zooms in, while -1 makes 4 and zooms out; another minDistance moves that
            // turning point away from 0.
            const float touchDelta = current - previous;
            const auto speedOf = [](const engine::Touch& touch) {
                return touch.deltaTime > 0.0f ? glm::length(touch.deltaPosition) / touch.deltaTime : 0.0f;
            };
            if (speedOf(first) > minPinchSpeed && speedOf(second) > minPinchSpeed)
                Zoom(*camera,
                     touchDelta + minDistance <= 5.0f ? static_cast<float>(speed) : -static_cast<float>(speed));
        }
    }
    const float wheel = Input::mouseScrollDelta().y;
    if (wheel < 0.0f) Zoom(*camera, static_cast<float>(speed));
    if (wheel > 0.0f) Zoom(*camera, -static_cast<float>(speed));
}

}  // namespace quorrix::VisualiationTool
