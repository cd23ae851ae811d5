/*
 * Works out the shortest turn between two unit directions, and a body's axis-aligned frame from
 * its joint positions.
 */
#include "engine/humanoid/BodyFrame.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>

namespace engine {
namespace {

// The largest component wins and keeps its sign: (0.1, -0.9, 0.2) gives (0, -1, 0). On a tie the
// earlier axis stays.
glm::vec3 NearestAxis(const glm::vec3& v) {
    int axis = 0;
    for (int i = 1; i < 3; ++i)
        if (std::abs(v[i]) > std::abs(v[axis])) axis = i;
    glm::vec3 snapped(0.0f);
    snapped[axis] = v[axis] < 0.0f ? -1.0f : 1.0f;
    return snapped;
}

}  // namespace

glm::quat RotationBetween(const glm::vec3& from, const glm::vec3& to) {
    const float cosine = glm::dot(from, to);
    // Near here both 1 + cosine and the cross product approach zero, leaving the formula below
    // nothing to normalize.
    if (cosine < -0.999999f) {
        // Opposite: half a turn about any axis square to `from`.
        glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), from);
        if (glm::length(axis) < 1e-4f) axis = glm::cross(glm::vec3(0, 1, 0), from);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    const glm::vec3 axis = glm::cross(from, to);
    // Normalizing halves the angle: a quarter turn has cosine 0, so w = 1 and a unit axis become
    // 0.707 each.
    return glm::normalize(glm::quat(1.0f + cosine, axis.x, axis.y, axis.z));
}

std::optional<glm::quat> FindBodyFrame(const glm::vec3& hips, const glm::vec3& head, const glm::vec3& leftArm,
                                       const glm::vec3& rightArm, const glm::vec3& leftLeg, const glm::vec3& rightLeg) {
    const glm::vec3 rise = head - hips;
    if (glm::length(rise) < 1e-6f) return std::nullopt;
    const glm::vec3 up = NearestAxis(rise);
    glm::vec3 side = (rightArm - leftArm) + (rightLeg - leftLeg);
    // Drops the part along up, so that uneven shoulders or hips do not sway the choice of right.
    side -= up * glm::dot(side, up);
    if (glm::length(side) < 1e-6f) return std::nullopt;
    const glm::vec3 right = NearestAxis(side);
    if (std::abs(glm::dot(right, up)) > 0.5f) return std::nullopt;
    // Right cross up gives forward as X cross Y gives Z, so the matrix is a pure rotation, as
    // quat_cast needs.
    const glm::vec3 forward = glm::cross(right, up);
    return glm::normalize(glm::quat_cast(glm::mat3(right, up, forward)));
}

}  // namespace engine
