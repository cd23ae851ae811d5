/*
 * Creates scene objects and passes changes in their components, active state and destruction on to
 * Lifecycle. Creation picks a scene first, then links the parent; scene moves and active checks
 * follow the Transform tree.
 */
#include "engine/scene/SceneObject.h"

#include "engine/scene/Lifecycle.h"
#include "engine/scene/SceneManager.h"

namespace engine {

// The transform goes straight into components_ without Attach, so it is the first component and no
// ComponentAdded call is made for it.
SceneObject::SceneObject(std::string name) : name_(std::move(name)) {
    auto transform = std::unique_ptr<Transform>(new Transform());
    transform->owner_ = this;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

SceneObject* SceneObject::Create(std::string name, Transform* parent) {
    Scene* scene = parent ? parent->sceneObject().scene() : SceneManager::SceneForNewObjects();
    SceneObject& object = Lifecycle::NewObject(std::move(name), scene);
    // Passing false keeps the default local values, so the new object starts exactly at its
    // parent's placement.
    if (parent) object.transform().SetParent(parent, false);
    return &object;
}

SceneObject* SceneObject::Create(std::string name, Scene& scene) {
    return &Lifecycle::NewObject(std::move(name), &scene);
}

void SceneObject::Destroy(Object* target) {
    // The qualifier picks the free function; inside the class the plain name would find the member
    // IsAlive.
    if (!engine::IsAlive(target)) return;
    if (auto* object = dynamic_cast<SceneObject*>(target)) {
        Lifecycle::ScheduleDestroy(*object);
    } else if (auto* component = dynamic_cast<Component*>(target)) {
        Lifecycle::ScheduleDestroy(*component);
    }
}

bool SceneObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->sceneObject().activeSelf_) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Read before the flag changes, because Lifecycle is given the earlier hierarchy state. Under
    // an inactive parent it is false whatever this flag was.
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    Lifecycle::ActiveStateChanged(*this, wasActive);
}

void SceneObject::MoveToScene(Scene* scene) {
    scene_ = scene;
    for (Transform* child : transform_->children()) child->sceneObject().MoveToScene(scene);
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    // The owner must be set before ComponentAdded, since the component reaches its siblings
    // through it. Moving the pointer leaves the component's address unchanged, so raw stays valid.
    component->owner_ = this;
    Component& raw = *component;
    components_.push_back(std::move(component));
    Lifecycle::ComponentAdded(*this, raw);
}

}  // namespace engine
