/*
 * Simulates plane detection from a clock that advances only while the session tracks. An update
 * adds the frame time, creates the floor plane once the delay has passed, then sizes the live
 * planes from that same clock. Ray casts read those planes and find nothing while tracking is off.
 */
#include "engine/ar/ARSession.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/ar/ARPlane.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

// Neither the clock nor the planes are reset, so a session enabled again goes on from where it
// stopped.
void ARSession::OnEnable() {
    trackingState_ = ARTrackingState::Tracking;
    Log::Info("AR session started (simulated: a floor plane below the camera, no camera feed)");
}

void ARSession::OnDisable() { trackingState_ = ARTrackingState::None; }

void ARSession::OnApplicationPause(bool paused) {
    trackingState_ = paused ? ARTrackingState::None : ARTrackingState::Tracking;
}

void ARSession::OnUpdate() {
    if (trackingState_ != ARTrackingState::Tracking) return;
    runningFor_ += static_cast<float>(Time::deltaTime());
    if (runningFor_ < detectionDelay) return;
    // Entries are not removed, so a destroyed plane leaves an absent Ref behind and is not
    // detected again.
    if (planes_.empty()) DetectFloor();
    // With a delay of 0.5 and a growth time of 1, at 0.75 seconds `grown` is 0.25. A growth time
    // of zero skips the division and gives full size at once.
    const float grown = growthTime > 0.0f ? std::clamp((runningFor_ - detectionDelay) / growthTime, 0.0f, 1.0f) : 1.0f;
    for (const Ref<ARPlane>& plane : planes_) {
        ARPlane* detected = plane.get();
        if (!detected) continue;
        detected->SetExtents(planeExtents * std::max(grown, 0.1f));
        detected->SetTrackingState(grown >= 1.0f ? ARTrackingState::Tracking : ARTrackingState::Limited);
    }
}

Camera* ARSession::Eye() const { return camera ? camera.get() : Camera::main(); }

// Listeners hear of the plane before OnUpdate sizes it, so its extents are still zero in
// planeDetected.
void ARSession::DetectFloor() {
    const Camera* eye = Eye();
    const glm::vec3 below = eye ? eye->transform().position() : glm::vec3(0.0f);
    SceneObject* object = SceneObject::Create("Plane");
    object->transform().SetPosition({below.x, floorHeight, below.z});
    ARPlane* plane = object->AddComponent<ARPlane>();
    planes_.push_back(plane);
    Log::Info("AR plane detected");
    planeDetected.Invoke(*plane);
}

std::vector<ARRaycastHit> ARSession::Raycast(glm::vec2 screenPoint) const {
    std::vector<ARRaycastHit> hits;
    const Camera* eye = Eye();
    if (!eye || trackingState_ != ARTrackingState::Tracking) return hits;
    const glm::vec3 origin = eye->transform().position();
    const glm::vec3 direction = eye->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 1.0f}) - origin;
    for (const Ref<ARPlane>& plane : planes_) {
        ARPlane* detected = plane.get();
        if (!detected || std::abs(direction.y) < 1e-6f) continue;
        // `direction` is not normalised, so this is a multiple of it: from height 1.5 with
        // direction.y -0.5, a floor at 0 gives 3.
        const float along = (detected->transform().position().y - origin.y) / direction.y;
        if (along <= 0.0f) continue;
        const glm::vec3 point = origin + direction * along;
        if (detected->Contains(point)) hits.push_back({point, glm::length(point - origin), detected});
    }
    std::sort(hits.begin(), hits.end(), [](const ARRaycastHit& a, const ARRaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

}  // namespace engine
