#pragma once

#include "engine/core/Object.h"

#include <string>

namespace engine {

class SceneObject;
class Transform;

// Something attached to a scene object. Its creation step runs once, when its object is first active.
class Component : public Object {
public:
    SceneObject& sceneObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;

    template <class T>
    T* GetComponent() const;

    bool IsCreated() const { return created_; }

protected:
    Component() = default;
    virtual void OnCreate() {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class Lifecycle;
    SceneObject* owner_ = nullptr;
    bool created_ = false;
};

}  // namespace engine
