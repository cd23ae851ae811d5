#pragma once

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/scene/SceneManager.h"

namespace quorrix {

// Base of a program-wide component: one live instance that outlives scene changes. A second copy
// destroys its own object at creation.
template <class T>
class Singleton : public engine::Behaviour {
public:
    // Never empty: the cached instance, else the first active one among the loaded scenes,
    // else a new object named after the type.
    static T& Instance() {
        if (T* cached = instance_.get()) return *cached;
        if (T* found = engine::FindObjectOfType<T>()) {
            instance_ = found;
            return *found;
        }
        engine::SceneObject* object = engine::SceneObject::Create(engine::FullTypeName<T>());
        T* created = object->AddComponent<T>();
        instance_ = created;
        return *created;
    }

    static bool HasInstance() { return static_cast<bool>(instance_); }

protected:
    // Derived creation steps call this first and stop when it returns false (a duplicate).
    bool RegisterInstance() {
        if (instance_ && instance_.get() != this) {
            engine::SceneObject::Destroy(&sceneObject());
            engine::Log::Warning("Cleaning duplicated singleton object of type " + engine::ShortTypeName<T>());
            return false;
        }
        instance_ = static_cast<T*>(this);
        if (transform().parent()) transform().SetParent(nullptr, true);
        engine::SceneManager::DontDestroyOnLoad(sceneObject());
        return true;
    }

    void OnCreate() override { RegisterInstance(); }

private:
    static inline engine::Ref<T> instance_;
};

}  // namespace quorrix
