#include "engine/ar/ARPlane.h"

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// Thick enough for ray casts to meet, thin enough to read as a surface.
constexpr float kColliderThickness = 0.01f;

}  // namespace

void ARPlane::SetExtents(glm::vec2 extents) {
    if (extents == extents_) return;
    extents_ = extents;
    BoxCollider* collider = GetComponent<BoxCollider>();
    if (!collider) collider = sceneObject().AddComponent<BoxCollider>();
    collider->size = {2.0f * extents.x, kColliderThickness, 2.0f * extents.y};
    boundaryChanged.Invoke(*this);
}

bool ARPlane::Contains(glm::vec3 point) const {
    const glm::vec3 centre = transform().position();
    return std::abs(point.x - centre.x) <= extents_.x && std::abs(point.z - centre.z) <= extents_.y;
}

}  // namespace engine
