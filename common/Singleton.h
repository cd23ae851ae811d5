#pragma once

#include "common/SingletonSlot.h"

namespace quorrix {

// Base of a program-wide component: one live instance that outlives scene changes. A second copy
// destroys its own object at creation.
template <class T>
class Singleton : public engine::Behaviour {
public:
    // Never empty: the registered instance, else the first active one among the loaded scenes,
    // else a new object named after the type.
    static T& Instance() {
        if (T* found = SingletonSlot<T>::Find()) return *found;
        engine::SceneObject* object = engine::SceneObject::Create(engine::FullTypeName<T>());
        T* created = object->AddComponent<T>();
        SingletonSlot<T>::Set(created);
        return *created;
    }

    static bool HasInstance() { return SingletonSlot<T>::IsSet(); }

protected:
    // Derived creation steps call this first and stop when it returns false (a duplicate).
    bool RegisterInstance() {
        if (!SingletonSlot<T>::Claim(static_cast<T*>(this))) return false;
        if (transform().parent()) transform().SetParent(nullptr, true);
        engine::SceneManager::DontDestroyOnLoad(sceneObject());
        return true;
    }

    void OnCreate() override { RegisterInstance(); }
};

}  // namespace quorrix
