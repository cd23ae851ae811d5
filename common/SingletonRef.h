#pragma once

#include "common/SingletonSlot.h"

namespace quorrix {

// Base of a scene-scoped component: found among the loaded scenes, never created; it goes with its scene.
template <class T>
class SingletonRef : public engine::Behaviour {
public:
    // The instance, or nothing (with a warning) when no loaded scene has one.
    static T* Instance() {
        if (T* found = SingletonSlot<T>::Find()) return found;
        engine::Log::Warning("No object of type " + engine::ShortTypeName<T>() +
                             " was found among the loaded scenes");
        return nullptr;
    }

protected:
    // Derived creation steps call this first and stop when it returns false (a duplicate).
    bool RegisterInstance() { return SingletonSlot<T>::Claim(static_cast<T*>(this)); }

    void OnCreate() override { RegisterInstance(); }
};

}  // namespace quorrix
