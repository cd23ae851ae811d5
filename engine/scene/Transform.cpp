/*
 * Computes placement in a transform tree and keeps the parent and child links consistent. Setters
 * store local values and mark caches stale down the tree; getters rebuild a stale cache on demand,
 * asking the parent first. World setters convert into the parent's space and then use the local
 * setters. SetParent also carries the object's scene along and reports the active state to
 * Lifecycle.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/Lifecycle.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

// Builds translation * rotation * scale directly: scaling each rotation column applies the scale
// before the rotation, and the last column holds the position.
glm::mat4 Compose(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    glm::mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(position, 1.0f);
    return m;
}

// The product of two affine matrices, skipping the terms that their last rows make zero: the same sums in the
// same order as the full product, so the same values.
glm::mat4 AffineProduct(const glm::mat4& a, const glm::mat4& b) {
    glm::mat4 m;
    for (int column = 0; column < 3; ++column)
        m[column] = a[0] * b[column][0] + a[1] * b[column][1] + a[2] * b[column][2];
    // The position column of b has w = 1, so a[3] is added whole.
    m[3] = a[0] * b[3][0] + a[1] * b[3][1] + a[2] * b[3][2] + a[3];
    return m;
}

}  // namespace

void Transform::SetLocalPosition(const glm::vec3& position) {
    localPosition_ = position;
    // A position does not affect any world rotation, so only matrices are marked.
    MarkMatrixDirty();
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
    // Kept at unit length because Compose and the inverse in SetRotation rely on a pure rotation.
    localRotation_ = glm::normalize(rotation);
    MarkWorldDirty();
}

void Transform::SetLocalScale(const glm::vec3& scale) {
    localScale_ = scale;
    MarkMatrixDirty();
}

void Transform::SetLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    localPosition_ = position;
    localRotation_ = glm::normalize(rotation);
    MarkWorldDirty();
}

glm::vec3 Transform::position() const { return glm::vec3(LocalToWorld()[3]); }

glm::quat Transform::rotation() const {
    UpdateRotation();
    return worldRotation_;
}

glm::vec3 Transform::lossyScale() const {
    const glm::mat4& m = LocalToWorld();
    // Each length is the scale along one axis. Lengths carry no sign, so a local scale of -2 on a
    // root reads as 2.
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

void Transform::SetPosition(const glm::vec3& position) {
    // With an unrotated, unscaled parent at (10, 0, 0), the world point (12, 0, 0) becomes local
    // (2, 0, 0).
    SetLocalPosition(parent_ ? glm::vec3(parent_->WorldToLocal() * glm::vec4(position, 1.0f)) : position);
}

void Transform::SetRotation(const glm::quat& rotation) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
}

glm::vec3 Transform::localEulerAngles() const { return ToEuler(localRotation_); }
glm::vec3 Transform::eulerAngles() const { return ToEuler(rotation()); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(FromEuler(degrees)); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(FromEuler(degrees)); }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }

// Const, yet it may write the mutable cache here and in ancestors, so threads must not read a
// stale transform at the same time. The reference shows later updates too.
const glm::mat4& Transform::LocalToWorld() const {
    UpdateMatrix();
    return localToWorld_;
}

glm::mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

// Uses the rotation alone, so scale and position have no effect and the length is kept.
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return rotation() * local; }

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // The limit is the size after the erase. Moving A to 5 in A, B, C clamps to 2 and gives B, C,
    // A; a negative index gives 0.
    const auto clamped = std::clamp<std::ptrdiff_t>(index, 0, static_cast<std::ptrdiff_t>(siblings.size()));
    siblings.insert(siblings.begin() + clamped, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    // The walk starts at newParent itself, so parenting a transform to itself is refused as well.
    for (Transform* t = newParent; t; t = t->parent_)
        if (t == this) return;  // would make a cycle

    // World values and the active state depend on the old parent chain, so they are read before
    // the link is cut.
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();
    const bool wasActive = sceneObject().activeInHierarchy();

    DetachFromParent();
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(this);
        // Objects in one tree share one scene. When the parent is cleared, the object stays in the
        // scene it was in.
        sceneObject().MoveToScene(newParent->sceneObject().scene());
    }
    if (keepWorld) {
        if (newParent) {
            // Fields are written directly so that a single MarkWorldDirty below covers them all. A
            // world scale of 6 under a parent scale of 2 is stored as 3.
            localPosition_ = glm::vec3(newParent->WorldToLocal() * glm::vec4(worldPosition, 1.0f));
            localRotation_ = glm::normalize(glm::inverse(newParent->rotation()) * worldRotation);
            localScale_ = worldScale / newParent->lossyScale();
        } else {
            localPosition_ = worldPosition;
            localRotation_ = worldRotation;
            localScale_ = worldScale;
        }
    }
    MarkWorldDirty();
    Lifecycle::ActiveStateChanged(sceneObject(), wasActive);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* node = this;
    // For "Arm/Hand" the first pass finds the child Arm and the second looks for Hand below it.
    // Only the first child with a matching name is followed, without backtracking to a later
    // namesake.
    while (node) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* child : node->children_) {
            if (child->name() == part) {
                next = child;
                break;
            }
        }
        if (!next || slash == std::string_view::npos) return const_cast<Transform*>(next);
        node = next;
        path.remove_prefix(slash + 1);
    }
    return nullptr;
}

Transform* Transform::FindDeep(std::string_view name) const {
    // A direct match beats deeper ones, but after that child order decides: a match deep under the
    // first child comes before a shallow one under the second.
    if (Transform* direct = Find(name)) return direct;
    for (const Transform* child : children_)
        if (Transform* found = child->FindDeep(name)) return found;
    return nullptr;
}

glm::quat Transform::FromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // Quaternion products act from right to left, so this turns about Z, then X, then Y.
    return qy * qx * qz;
}

glm::vec3 Transform::ToEuler(const glm::quat& rotation) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // m[column][row]; the rotation is Ry * Rx * Rz.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    // Without the clamp, rounding could push the sine just past 1 and asin would return NaN.
    float x = std::asin(sinX);
    float y = 0;
    float z = 0;
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With X near 90 or -90 degrees, Y and Z turn about the same axis and cannot be told
        // apart. Z stays 0 and Y takes the combined turn: X 90, Y 50, Z 20 comes back as 90, 30,
        // 0.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    glm::vec3 degrees = glm::degrees(glm::vec3(x, y, z));
    // Negative angles are wrapped, so an X of -30 is reported as 330.
    for (int i = 0; i < 3; ++i)
        if (degrees[i] < 0) degrees[i] += 360.0f;
    return degrees;
}

void Transform::MarkWorldDirty() {
    // Both flags must be set to stop here. After SetLocalPosition only the matrix is stale, and a
    // following rotation change still has to reach the children's cached rotations.
    if (rotationDirty_ && matrixDirty_) return;
    rotationDirty_ = matrixDirty_ = true;
    for (Transform* child : children_) child->MarkWorldDirty();
}

void Transform::MarkMatrixDirty() {
    if (matrixDirty_) return;
    matrixDirty_ = true;
    for (Transform* child : children_) child->MarkMatrixDirty();
}

void Transform::UpdateRotation() const {
    if (!rotationDirty_) return;
    // Asking the parent first refreshes stale ancestors, so a fresh node is never left under a
    // stale one. Normalizing stops rounding errors from building up along deep chains.
    worldRotation_ = parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
    rotationDirty_ = false;
}

void Transform::UpdateMatrix() const {
    if (!matrixDirty_) return;
    const glm::mat4 local = Compose(localPosition_, localRotation_, localScale_);
    localToWorld_ = parent_ ? AffineProduct(parent_->LocalToWorld(), local) : local;
    matrixDirty_ = false;
}

// Keeps the order of the remaining siblings. It marks nothing stale; SetParent does that
// afterwards.
void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

}  // namespace engine
