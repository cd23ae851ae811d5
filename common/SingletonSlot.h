#pragma once

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/scene/SceneManager.h"

namespace quorrix {

// The one instance of T that both singleton bases keep.
template <class T>
class SingletonSlot {
public:
    // The registered instance if it is live, else the first active one among the loaded scenes (kept).
    static T* Find() {
        if (T* cached = instance_.get()) return cached;
        if (T* found = engine::FindObjectOfType<T>()) instance_ = found;
        return instance_.get();
    }

    static void Set(T* instance) { instance_ = instance; }
    static bool IsSet() { return static_cast<bool>(instance_); }

    // Registers `self`, unless another live instance holds the slot: then self's whole object is destroyed
    // with the warning, and false comes back.
    static bool Claim(T* self) {
        if (instance_ && instance_.get() != self) {
            engine::SceneObject::Destroy(&self->sceneObject());
            engine::Log::Warning("Cleaning duplicated singleton object of type " + engine::ShortTypeName<T>());
            return false;
        }
        instance_ = self;
        return true;
    }

private:
    static inline engine::Ref<T> instance_;
};

}  // namespace quorrix
