#pragma once

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/scene/SceneManager.h"

namespace quorrix {

// Base of a scene-scoped component: found among the loaded scenes, never created; it goes with its scene.
template <class T>
class SingletonRef : public engine::Behaviour {
public:
    // The instance, or nothing (with a warning) when no loaded scene has one.
    static T* Instance() {
        if (T* cached = instance_.get()) return cached;
        if (T* found = engine::FindObjectOfType<T>()) {
            instance_ = found;
            return found;
        }
        engine::Log::Warning("No object of type " + engine::ShortTypeName<T>() +
                             " was found among the loaded scenes");
        return nullptr;
    }

protected:
    // Derived creation steps call this first and stop when it returns false (a duplicate).
    bool RegisterInstance() {
        if (instance_ && instance_.get() != this) {
            engine::SceneObject::Destroy(&sceneObject());
            engine::Log::Warning("Cleaning duplicated singleton object of type " + engine::ShortTypeName<T>());
            return false;
        }
        instance_ = static_cast<T*>(this);
        return true;
    }

    void OnCreate() override { RegisterInstance(); }

private:
    static inline engine::Ref<T> instance_;
};

}  // namespace quorrix
