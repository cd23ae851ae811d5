#include "motion/retarget/DynamicBoneCollider.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace quorrix {

namespace {

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The point of segment a-b nearest to p.
glm::vec3 NearestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
    const glm::vec3 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    if (lengthSquared <= 0.0f) return a;
    return a + ab * std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f);
}

}  // namespace

void DynamicBoneCollider::Prepare() {
    const engine::Transform& node = transform();
    radius_ = m_Radius * std::abs(node.lossyScale().x);
    const float halfSegment = std::max(0.0f, m_Height * 0.5f - m_Radius);
    glm::vec3 axis(0.0f);
    axis[static_cast<int>(m_Direction)] = halfSegment;
    start_ = node.TransformPoint(m_Center - axis);
    end_ = node.TransformPoint(m_Center + axis);
    up_ = node.up();
    // A shape of NaN or infinite size would carry its values into the particles.
    usable_ = std::isfinite(radius_) && Finite(start_) && Finite(end_);
    if (!usable_ && !warnedNotFinite) {
        engine::Log::Warning("Spring-bone collider " + sceneObject().name() + " has no finite shape; it is skipped");
        warnedNotFinite = true;
    }
}

void DynamicBoneCollider::Collide(glm::vec3& particlePosition, float particleRadius) {
    if (!usable_) return;
    const glm::vec3 nearest = NearestOnSegment(start_, end_, particlePosition);
    const glm::vec3 away = particlePosition - nearest;
    const float reach = radius_ + particleRadius;
    const float distanceSquared = glm::dot(away, away);
    if (distanceSquared >= reach * reach) return;
    const float distance = std::sqrt(distanceSquared);
    // A particle exactly on the axis has no way out of its own; push it along the shape's up.
    const glm::vec3 direction = distance > 0.0f ? away / distance : up_;
    particlePosition = nearest + direction * reach;
}

}  // namespace quorrix
