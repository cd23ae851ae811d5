/*
 * Finds the nearest hit by asking every enabled collider in turn, so the cost of a ray grows with
 * the number of colliders found.
 */
#include "engine/physics/Physics.h"

#include <glm/geometric.hpp>

#include "engine/physics/Collider.h"
#include "engine/scene/SceneManager.h"

namespace engine {

std::optional<RaycastHit> Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance) {
    // A zero direction would turn into NaN when normalised.
    if (glm::length(direction) == 0.0f) return std::nullopt;
    const glm::vec3 unit = glm::normalize(direction);
    std::optional<RaycastHit> nearest;
    for (Collider* collider : FindObjectsOfType<Collider>()) {
        if (!collider->enabled()) continue;
        auto hit = collider->Raycast(origin, unit, maxDistance);
        // On equal distances the collider found first is kept.
        if (hit && (!nearest || hit->distance < nearest->distance)) nearest = hit;
    }
    return nearest;
}

}  // namespace engine
