#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/ar/ARTrackingState.h"
#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class ARPlane;

// A horizontal surface the AR session has found: its object's place is the plane's centre, `extents` its half
// sizes along x and z. A collider on the same object lets scene ray casts meet it.
class ARPlane : public Behaviour {
public:
    glm::vec2 extents() const { return extents_; }
    // Grows or shrinks the boundary; listeners hear of every change.
    void SetExtents(glm::vec2 extents);
    // Whether a world point lies on the plane within its boundary.
    bool Contains(glm::vec3 point) const;
    // Limited while the session still refines the boundary, Tracking once it is final.
    ARTrackingState trackingState() const { return trackingState_; }
    void SetTrackingState(ARTrackingState state) { trackingState_ = state; }

    Event<ARPlane&> boundaryChanged;

private:
    glm::vec2 extents_{0.0f};
    ARTrackingState trackingState_ = ARTrackingState::Limited;
};

}  // namespace engine
