/*
 * Tests a world-space ray against a box by carrying the ray into the box's own space, where the
 * faces line up with the axes. Each axis narrows one interval of ray parameters, and the axis that
 * last raised its start gives the face that was hit. Point, normal and distance are then worked
 * out in world space.
 */
#include "engine/physics/BoxCollider.h"

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <algorithm>
#include <limits>
#include <utility>

#include "engine/scene/Transform.h"

namespace engine {

// Slab test in the box's local space; the hit is mapped back to world space.
std::optional<RaycastHit> BoxCollider::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                               float maxDistance) {
    const glm::mat4 toLocal = transform().WorldToLocal();
    const glm::vec3 localOrigin = glm::vec3(toLocal * glm::vec4(origin, 1.0f)) - center;
    // With w = 0 the translation is left out. The result is not normalised, so one parameter value
    // means the same point in both spaces, even under scale.
    const glm::vec3 localDirection = glm::vec3(toLocal * glm::vec4(direction, 0.0f));
    const glm::vec3 half = size * 0.5f;

    // Starting at 0 rather than minus infinity drops boxes that lie wholly behind the origin.
    float enter = 0.0f;
    float leave = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of faces never crosses them, so it must already run between
        // them; dividing would give infinity or NaN.
        if (localDirection[axis] == 0.0f) {
            if (localOrigin[axis] < -half[axis] || localOrigin[axis] > half[axis]) return std::nullopt;
            continue;
        }
        // With half 1, origin -5 and direction 1, near is 4 and far is 6, and the normal points to
        // the negative side.
        float near = (-half[axis] - localOrigin[axis]) / localDirection[axis];
        float far = (half[axis] - localOrigin[axis]) / localDirection[axis];
        float sign = -1.0f;
        if (near > far) {
            std::swap(near, far);
            sign = 1.0f;
        }
        if (near > enter) {
            enter = near;
            enterAxis = axis;
            enterSign = sign;
        }
        leave = std::min(leave, far);
        if (enter > leave) return std::nullopt;
    }
    if (enterAxis < 0) return std::nullopt;  // the ray starts inside the box

    const glm::vec3 localPoint = localOrigin + localDirection * enter + center;
    glm::vec3 localNormal{0.0f};
    localNormal[enterAxis] = enterSign;
    RaycastHit hit;
    hit.point = transform().TransformPoint(localPoint);
    // Normals go through the inverse transpose of local-to-world, which is the transpose of
    // toLocal; otherwise uneven scale would tilt them off the face.
    hit.normal = glm::normalize(glm::vec3(glm::transpose(toLocal) * glm::vec4(localNormal, 0.0f)));
    hit.distance = glm::length(hit.point - origin);
    if (hit.distance > maxDistance) return std::nullopt;
    hit.collider = this;
    return hit;
}

}  // namespace engine
