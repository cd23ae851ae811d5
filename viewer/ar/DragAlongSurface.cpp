/*
 * Moves its object in x and z to where a ray through the touch meets a collider. Each update first
 * logs a finished drag, then moves by the hold taken in an earlier frame, and last renews or drops
 * the hold, so movement begins the frame after the grab. Two flags carry this between frames:
 * held, and moved since the grab.
 */
#include "viewer/ar/DragAlongSurface.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "viewer/ar/GroundPointText.h"
#include "viewer/ar/ScreenBands.h"
#include "viewer/studio/PlaybackController.h"

namespace quorrix {

namespace {

using engine::Input;

// The nearest collider that a ray from the main camera through the touch meets within `distance`.
std::optional<engine::RaycastHit> CastThroughTouch(float distance) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return std::nullopt;
    // Needs a touch to exist; both callers run only with exactly one finger down.
    const glm::vec2 touch = Input::GetTouch(0).position;
    const glm::vec3 origin = camera->transform().position();
    const glm::vec3 direction = camera->ScreenToWorldPoint({touch.x, touch.y, 1.0f}) - origin;
    return engine::Physics::Raycast(origin, direction, distance);
}

}  // namespace

void DragAlongSurface::OnUpdate() {
    // Reached in the first update after the hold ends; clearing the flag makes it one log line per
    // drag.
    if (!holding_ && movedSinceGrab_) {
        movedSinceGrab_ = false;
        const glm::vec3 at = transform().position();
        engine::Log::Info("AR content moved to " + GroundPointText(at));
    }
    const PlaybackController* viewer = playbackController.get();
    if (viewer && viewer->isInPlacingMode) return;
    if (holding_) Move();
    // An open selection panel, the interface or an edge band ends the drag. With no finger down,
    // the mouse position is used for the band test.
    if ((viewer && viewer->panelModelSelectionIsOpen) || InterfaceHasPointer() ||
        !ClearOfEdgeBands(Input::touchCount() > 0 ? Input::GetTouch(0).position : Input::mousePosition(), kEdgeBand)) {
        holding_ = false;
        return;
    }
    if (Input::touchCount() != 1) return;
    const engine::Touch touch = Input::GetTouch(0);
    // The button test lets a press that began elsewhere take hold later, once its ray meets
    // something that can be grabbed.
    if (touch.phase == engine::TouchPhase::Began || (Input::GetMouseButton(0) && !holding_))
        if (Grabbed()) holding_ = true;
    if (touch.phase == engine::TouchPhase::Ended) holding_ = false;
}

bool DragAlongSurface::Grabbed() const {
    const std::optional<engine::RaycastHit> hit = CastThroughTouch(kGrabDistance);
    if (!hit || !hit->collider) return false;
    const engine::SceneObject& object = hit->collider->sceneObject();
    // The collider must sit on this very object: one on a child does not count, unless that child
    // is named "Plane".
    return &object == &sceneObject() || object.name() == "Plane";
}

void DragAlongSurface::Move() {
    if (Input::touchCount() != 1) return;
    const std::optional<engine::RaycastHit> hit = CastThroughTouch(kDragDistance);
    if (!hit) return;
    engine::Log::Info("hit for dragging");
    const glm::vec3 position = transform().position();
    // Only x and z follow the hit: content at (1, 0.5, 2) with a hit at (3, 0, 4) goes to (3, 0.5,
    // 4).
    transform().SetPosition({hit->point.x, position.y, hit->point.z});
    movedSinceGrab_ = true;
}

}  // namespace quorrix
