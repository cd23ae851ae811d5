#pragma once

#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/ar/ARTrackingState.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class ARPlane;
class Camera;

// Where an AR ray cast met a detected plane.
struct ARRaycastHit {
    glm::vec3 point{0.0f};
    float distance = 0.0f;
    ARPlane* plane = nullptr;
};

// The AR session, simulated: there is no camera feed or motion tracking on the desktop. Once it runs it
// tracks at once and, after `detectionDelay` seconds, detects one horizontal plane `floorHeight` below the
// camera at the world height `floorHeight`, whose boundary then grows to `planeExtents` (the plane tracks
// Limited meanwhile, Tracking once it is whole). While the application is paused it does not track.
class ARSession : public Behaviour {
public:
    // Scene data.
    Ref<Camera> camera;  // the main camera when not set
    float floorHeight = 0.0f;
    float detectionDelay = 0.5f;
    glm::vec2 planeExtents{2.5f, 2.5f};
    float growthTime = 1.0f;

    ARTrackingState trackingState() const { return trackingState_; }
    const std::vector<Ref<ARPlane>>& planes() const { return planes_; }

    Event<ARPlane&> planeDetected;

    // The detected planes a ray from the camera through the screen point meets, nearest first.
    std::vector<ARRaycastHit> Raycast(glm::vec2 screenPoint) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnApplicationPause(bool paused) override;

private:
    Camera* Eye() const;
    void DetectFloor();

    ARTrackingState trackingState_ = ARTrackingState::None;
    float runningFor_ = 0.0f;
    std::vector<Ref<ARPlane>> planes_;
};

}  // namespace engine
