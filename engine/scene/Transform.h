#pragma once

#include "engine/scene/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

namespace engine {

// Placement of a scene object: local position, rotation and scale under its parent.
// World values are cached and recomputed on first read after an ancestor moves. The world rotation and the
// world matrix are cached apart: a moved position or scale leaves the rotations below it valid, and reading a
// rotation never builds a matrix.
class Transform final : public Component {
public:
    glm::vec3 localPosition() const { return localPosition_; }
    glm::quat localRotation() const { return localRotation_; }
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& position);
    void SetLocalRotation(const glm::quat& rotation);
    void SetLocalScale(const glm::vec3& scale);
    void SetLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& position);
    void SetRotation(const glm::quat& rotation);

    // Degrees, applied Z, then X, then Y.
    glm::vec3 localEulerAngles() const;
    glm::vec3 eulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    void SetEulerAngles(const glm::vec3& degrees);

    glm::vec3 forward() const;  // +Z
    glm::vec3 up() const;       // +Y
    glm::vec3 right() const;    // +X

    const glm::mat4& LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;

    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    Transform* GetChild(std::size_t index) const { return children_.at(index); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    // keepWorld keeps the world position, rotation and scale; otherwise the local values stay.
    void SetParent(Transform* parent, bool keepWorld = true);
    bool IsChildOf(const Transform& ancestor) const;
    Transform& root();

    // A direct child of that name, or a slash-separated path of names below this one.
    Transform* Find(std::string_view path) const;
    // This node's own Find first, then each child's deep search in child order.
    Transform* FindDeep(std::string_view name) const;

    // Pure conversions between degrees (Z, X, Y order) and rotations.
    static glm::quat FromEuler(const glm::vec3& degrees);
    static glm::vec3 ToEuler(const glm::quat& rotation);

private:
    friend class SceneObject;
    friend class Lifecycle;
    void MarkWorldDirty();
    void MarkMatrixDirty();
    void UpdateRotation() const;
    void UpdateMatrix() const;
    void DetachFromParent();

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    // A stale value here means a stale value in every descendant, so marking stops at the first stale node.
    mutable bool rotationDirty_ = true;
    mutable bool matrixDirty_ = true;
    mutable glm::mat4 localToWorld_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
