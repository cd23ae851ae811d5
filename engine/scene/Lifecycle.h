#pragma once

#include "engine/core/SystemState.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Behaviour;
class Component;
class Runtime;
class SceneObject;
class Scene;

// Runs components' steps at the right moments and owns every scene object.
class Lifecycle {
public:
    static SceneObject& NewObject(std::string name, Scene* scene);
    static const std::vector<std::unique_ptr<SceneObject>>& Objects();

    // A component was added: created and enabled now if its object is active (and no construction is open).
    static void ComponentAdded(SceneObject& object, Component& component);
    // The object's active state in the hierarchy may have changed from `wasActive`.
    static void ActiveStateChanged(SceneObject& object, bool wasActive);
    static void EnabledChanged(Behaviour& behaviour);

    static void ScheduleDestroy(SceneObject& object);
    static void ScheduleDestroy(Component& component);
    static void DestroyNow(SceneObject& object);
    static void ProcessDestroyQueue();

    // Frame steps.
    static void RunStarts();
    static void RunUpdates();
    static void RunLateUpdates();
    static void NotifyApplicationPause(bool paused);
    static void NotifyApplicationQuit();

    // While a construction is open, creation and enabling wait until it closes (scene data is set first).
    static void BeginConstruction();
    static void EndConstruction();

    // Destroys every object at once (tests, shutdown).
    static void DestroyAll();

private:
    friend class Runtime;
    // Each runtime owns its own objects.
    static SystemState NewSystem();
    static void Wake(Component& component);
    static void Enable(Behaviour& behaviour);
    static void Disable(Behaviour& behaviour);
    static void DestroyComponent(Component& component);
};

// Opens a construction for its lifetime.
class ConstructionScope {
public:
    ConstructionScope() { Lifecycle::BeginConstruction(); }
    ~ConstructionScope() { Lifecycle::EndConstruction(); }
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
};

}  // namespace engine
