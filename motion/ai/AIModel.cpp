/*
 * Finds a character's pivot and hips in its transform tree, records where it stands and places the
 * pivot from an input position. SetupAuto fills the references; the methods that move or measure
 * do nothing while the one they start from is empty. SetDefaultPosition belongs before
 * ResetToDefault, which restores whatever defaultPosition holds, initially zero.
 */
#include "motion/ai/AIModel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"

namespace quorrix {
namespace {

// Searches depth first, a parent before its children. Only the name is lowered, so `part` must
// already be lower case.
engine::Transform* FirstNamedLike(engine::Transform& node, const std::string& part) {
    std::string name = node.sceneObject().name();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name.find(part) != std::string::npos) return &node;
    for (engine::Transform* child : node.children())
        if (engine::Transform* found = FirstNamedLike(*child, part)) return found;
    return nullptr;
}

}  // namespace

void AIModel::SetupAuto() {
    const auto* animator = sceneObject().GetComponentInChildren<engine::Animator>(true);
    avatar = animator ? animator->avatar : nullptr;
    pivot = &transform();
    engine::Transform* hips = nullptr;
    // The whole tree is searched for one word before the next, so a deep "hip" wins over a
    // "pelvis" nearer the root.
    for (const char* part : {"hip", "center", "pelvis"})
        if ((hips = FirstNamedLike(transform(), part))) break;
    hipJoint = hips;
    if (!hips) {
        engine::Log::Warning("Setup failed at " + sceneObject().name());
        SetEnabled(false);
    }
}

void AIModel::GetDistances() {
    engine::Transform* hips = hipJoint.get();
    if (!hips) return;
    const glm::vec3 from = hips->position();
    if (const auto hit = engine::Physics::Raycast(from, {0.0f, -1.0f, 0.0f}))
        floorDistance = std::abs(from.y - hit->point.y);
}

void AIModel::SetDefaultPosition(glm::vec3 position) {
    engine::Transform* moved = pivot.get();
    if (!moved) return;
    moved->SetPosition(position);
    defaultPosition = moved->localPosition();
    if (engine::Transform* hips = hipJoint.get()) defaultHipPosition = hips->position();
    GetDistances();
}

void AIModel::ApplyPositionDelta(glm::vec3 position) {
    engine::Transform* moved = pivot.get();
    if (!moved) return;
    const glm::vec3 d = position - defaultInputPosition;
    const glm::vec3 s = transform().lossyScale();
    // Replaces the local position, so repeated calls do not add up. A travel of (1, 1, 1) at scale
    // 2 gives (1, 2, 1).
    moved->SetLocalPosition({d.x * s.x * 0.5f, d.y * s.y, d.z});
}

void AIModel::ResetToDefault() {
    if (engine::Transform* moved = pivot.get()) moved->SetLocalPosition(defaultPosition);
}

}  // namespace quorrix
