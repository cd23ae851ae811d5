#pragma once

#include "engine/core/Event.h"
#include "engine/core/SystemState.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Runtime;

enum class LoadSceneMode { Single, Additive };

// Loads and unloads the registered scenes. Every load or unload takes effect at the frame loop's scene step,
// never inside the call, so no object is destroyed under the step that asked for it.
class SceneManager {
public:
    static std::shared_ptr<AsyncOperation> LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // The same as LoadScene; the caller may hold the activation back before the next scene step.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static std::vector<Scene*> LoadedScenes();
    static Scene* GetSceneByName(std::string_view name);
    static int sceneCount() { return static_cast<int>(LoadedScenes().size()); }

    // Keeps a root object (and its children) across single loads.
    static void DontDestroyOnLoad(SceneObject& object);
    static Scene& PersistentScene();

    // Their subscribers are dropped when the runtime ends.
    static Event<Scene&, LoadSceneMode> sceneLoaded;
    static Event<Scene&> sceneUnloaded;

    // Frame step: runs the loads and unloads that are due.
    static void ProcessPending();

    // Where an object created without a parent goes: the scene being built, else the active scene.
    static Scene* SceneForNewObjects();

    // Unloads everything, persistent objects included (tests, shutdown).
    static void Reset();

private:
    friend class Runtime;
    static SystemState NewSystem();
};

// The first component of type T on an object active in the hierarchy, among all loaded scenes.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (const auto& object : Lifecycle::Objects()) {
        if (!object->IsAlive() || (!includeInactive && !object->activeInHierarchy())) continue;
        if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> all;
    for (const auto& object : Lifecycle::Objects()) {
        if (!object->IsAlive() || (!includeInactive && !object->activeInHierarchy())) continue;
        for (T* found : object->GetComponents<T>()) all.push_back(found);
    }
    return all;
}

}  // namespace engine
