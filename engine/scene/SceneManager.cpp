/*
 * Queues scene loads and unloads, then carries them out in ProcessPending. A request returns an
 * AsyncOperation at once and leaves a PendingOperation in the shared ManagerState; the later step
 * builds or unloads the scene, fires the static events and then completes the operation.
 * ManagerState owns the scenes, while its active and building pointers only refer to them. A held
 * load stays queued until its activation is allowed.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneRegistry.h"

#include <algorithm>

namespace engine {
namespace {

// The shared operation ties this entry to the handle the caller received. A load keeps the build
// index found at the time of the request; an unload keeps the name and looks it up again when it
// runs.
struct PendingOperation {
    std::shared_ptr<AsyncOperation> operation;
    int buildIndex = -1;  // -1 for unloads
    LoadSceneMode mode = LoadSceneMode::Single;
    std::string unloadName;
};

struct ManagerState {
    std::vector<std::unique_ptr<Scene>> loaded;
    // Kept outside loaded, so single loads, name lookups and LoadedScenes pass over it.
    std::unique_ptr<Scene> persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    Scene* active = nullptr;
    Scene* building = nullptr;
    std::vector<PendingOperation> pending;
    // The events are static and outlive this state, so their subscribers have to be dropped here.
    ~ManagerState() {
        SceneManager::sceneLoaded.Clear();
        SceneManager::sceneUnloaded.Clear();
    }
};

ManagerState& State() { return Installed<ManagerState>::Get("engine::SceneManager"); }

// An unknown name arrives as -1 from IndexOf and fails the same range check as a bad index; the
// caller then gets null and nothing is queued.
std::shared_ptr<AsyncOperation> Queue(int buildIndex, LoadSceneMode mode, const std::string& requested) {
    auto operation = std::make_shared<AsyncOperation>();
    if (buildIndex < 0 || buildIndex >= SceneRegistry::Count()) {
        Log::Error("Scene '" + requested + "' couldn't be loaded because it is not in the build order");
        return nullptr;
    }
    State().pending.push_back({operation, buildIndex, mode, {}});
    return operation;
}

void Unload(Scene& scene) {
    ManagerState& s = State();
    // Objects go before their scene because each one holds a plain pointer to it.
    for (SceneObject* root : scene.GetRootObjects()) Lifecycle::DestroyNow(*root);
    auto owned = std::find_if(s.loaded.begin(), s.loaded.end(), [&](const auto& p) { return p.get() == &scene; });
    if (owned == s.loaded.end()) return;
    // Ownership moves to a local, so the scene has left the list but is still alive when
    // sceneUnloaded hands it to subscribers.
    std::unique_ptr<Scene> keep = std::move(*owned);
    s.loaded.erase(owned);
    // With A and B loaded and A active, unloading A makes B active, and unloading B then leaves
    // null.
    if (s.active == &scene) s.active = s.loaded.empty() ? nullptr : s.loaded.front().get();
    SceneManager::sceneUnloaded.Invoke(scene);
}

}  // namespace

Event<Scene&, LoadSceneMode> SceneManager::sceneLoaded;
Event<Scene&> SceneManager::sceneUnloaded;

std::shared_ptr<AsyncOperation> SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    return Queue(SceneRegistry::IndexOf(name), mode, std::string(name));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    return Queue(buildIndex, mode, "#" + std::to_string(buildIndex));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    return LoadScene(name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    return LoadScene(buildIndex, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    if (!GetSceneByName(name)) {
        Log::Error("Scene '" + std::string(name) + "' couldn't be unloaded because it is not loaded");
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    State().pending.push_back({operation, -1, LoadSceneMode::Additive, std::string(name)});
    return operation;
}

Scene* SceneManager::GetActiveScene() { return State().active; }

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->isLoaded()) return false;
    State().active = scene;
    return true;
}

std::vector<Scene*> SceneManager::LoadedScenes() {
    std::vector<Scene*> scenes;
    for (const auto& s : State().loaded) scenes.push_back(s.get());
    return scenes;
}

// An additive load can bring in the same scene twice; the one loaded first is returned.
Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (const auto& s : State().loaded)
        if (s->name() == name) return s.get();
    return nullptr;
}

void SceneManager::DontDestroyOnLoad(SceneObject& object) {
    if (object.transform().parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects: " + object.name());
        return;
    }
    object.MoveToScene(State().persistent.get());
}

Scene& SceneManager::PersistentScene() { return *State().persistent; }

// The scene being built comes first so that an additive load fills its own scene while another
// stays active. The persistent scene serves when nothing is active.
Scene* SceneManager::SceneForNewObjects() {
    ManagerState& s = State();
    if (s.building) return s.building;
    return s.active ? s.active : s.persistent.get();
}

void SceneManager::ProcessPending() {
    ManagerState& s = State();
    if (s.pending.empty()) return;
    // Taking the queue out lets builders and callbacks request more work without changing the
    // vector being iterated. The clear gives the moved-from vector a known empty state.
    auto pending = std::move(s.pending);
    s.pending.clear();
    std::vector<PendingOperation> held;
    for (PendingOperation& p : pending) {
        AsyncOperation& op = *p.operation;
        if (p.buildIndex < 0) {
            // The scene may have gone since the request, for instance through a single load ahead
            // of it in the queue; the operation still completes.
            if (Scene* scene = GetSceneByName(p.unloadName)) Unload(*scene);
        } else {
            op.progress_ = 0.9f;
            // A held load shows 0.9 and waits for a later step without blocking the entries behind
            // it.
            if (!op.allowActivation_) {
                held.push_back(std::move(p));
                continue;
            }
            if (p.mode == LoadSceneMode::Single) {
                // A copy is needed because Unload erases from loaded.
                const std::vector<Scene*> previous = LoadedScenes();
                for (Scene* scene : previous) Unload(*scene);
            }
            s.loaded.push_back(std::make_unique<Scene>(SceneRegistry::NameAt(p.buildIndex), p.buildIndex));
            Scene& scene = *s.loaded.back();
            {
                ConstructionScope construction;
                // Objects created without a parent now land in this scene. The block closes before
                // sceneLoaded fires, so subscribers run after the construction scope has ended.
                s.building = &scene;
                Guard("building scene " + scene.name(), [&] { SceneRegistry::BuilderAt(p.buildIndex)(scene); });
                s.building = nullptr;
                scene.loaded_ = true;
                // An additive load takes over as active only when no scene is active.
                if (p.mode == LoadSceneMode::Single || !s.active) s.active = &scene;
            }
            sceneLoaded.Invoke(scene, p.mode);
        }
        op.progress_ = 1.0f;
        op.done_ = true;
        op.completed.Invoke(op);
    }
    // Requests made during this step wait for the next one, behind the held loads.
    held.insert(held.end(), std::make_move_iterator(s.pending.begin()), std::make_move_iterator(s.pending.end()));
    // With load A held and C requested by a callback, the next step sees A, then C.
    s.pending = std::move(held);
}

SystemState SceneManager::NewSystem() { return SystemState::Make<ManagerState>(); }

void SceneManager::Reset() {
    ManagerState& s = State();
    s.pending.clear();
    // Objects are destroyed while their scenes still exist. The persistent scene itself and the
    // event subscribers are kept.
    Lifecycle::DestroyAll();
    s.loaded.clear();
    s.active = nullptr;
    s.building = nullptr;
}

}  // namespace engine
