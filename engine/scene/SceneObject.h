/*
 * Defines the node that ties a Transform and other components to a scene. The object owns its
 * components, the transform among them, while parent and child links live in Transform and the
 * scene is only pointed to. Component searches scan the owned list, and the wider ones walk the
 * Transform links up or down from there. Changes that affect running components go through
 * Lifecycle, which is a friend.
 */
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// A declaration is enough, as only pointers and references to Scene are used here.
class Scene;

// A node of a scene: a name, a layer, a tag, an active flag, a transform and components.
class SceneObject final : public Object {
public:
    // Without a parent the object goes to the scene being built, else the active scene.
    static SceneObject* Create(std::string name, Transform* parent = nullptr);
    // Makes a root object in the given scene, whichever scene is active or being built.
    static SceneObject* Create(std::string name, Scene& scene);
    // Destroys a scene object (with its children) or a component at the end of the frame.
    static void Destroy(Object* target);
    static void Destroy(SceneObject& target) { Destroy(&target); }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    // True only if this object and all its ancestors have their own flag set.
    bool activeInHierarchy() const;
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }
    bool IsDestroyScheduled() const { return destroyScheduled_; }

    // The object keeps ownership and the caller gets a plain pointer. Attach has already reported
    // the component to Lifecycle by the time it is returned.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    // The dynamic_cast also matches components derived from T. Components no longer alive can
    // still be in the list and are skipped; the earliest added match wins.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && c->IsAlive()) return typed;
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_)
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && c->IsAlive()) found.push_back(typed);
        return found;
    }

    // Searches depth first, this object before its children. Without includeInactive an inactive
    // node ends the search of its whole branch, as nothing below it can be active.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (Transform* child : transform_->children())
            if (T* found = child->sceneObject().GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }

    // Results come parent first: with children B and C under A, and D under B, the order is A, B,
    // D, C.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }

    // Starts at this object itself, and takes no account of active flags.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = transform_; t; t = t->parent())
            if (T* found = t->sceneObject().GetComponent<T>()) return found;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Internal to the scene system.
    explicit SceneObject(std::string name);
    // Changes the scene of the whole subtree but leaves the parent link alone.
    void MoveToScene(Scene* scene);

private:
    friend class Lifecycle;

    void Attach(std::unique_ptr<Component> component);

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (T* own : GetComponents<T>()) found.push_back(own);
        for (Transform* child : transform_->children())
            child->sceneObject().CollectInChildren(found, includeInactive);
    }

    std::string name_;
    int layer_ = 0;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool destroyScheduled_ = false;
    // Not owned; the scene has to outlive the object or be replaced through MoveToScene.
    Scene* scene_ = nullptr;
    // Points at the first entry of components_, which owns it.
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

// Defined here rather than with Component because it needs the complete SceneObject. The component
// must already be attached, since owner_ is used unchecked.
template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace engine
