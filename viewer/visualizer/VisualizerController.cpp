/*
 * Keeps the requested setup and the loaded one apart and moves the second towards the first. A
 * load request sets setup_ and starts the scene load; the scene notice then reaches OnSceneLoaded,
 * which matches the name and lets Loaded record the setup and tell the listeners. Unloading runs
 * the same way back through OnSceneUnloaded. Both notices compare against setup_, so it must keep
 * naming the scene in transit until the notice has come.
 */
#include "viewer/visualizer/VisualizerController.h"

#include "common/DebugHandler.h"
#include "engine/audio/AudioOutput.h"
#include "engine/os/UrlOpener.h"

namespace quorrix {

VisualizerController::VisualizerController(std::array<std::string, 5> sceneNames, VisualizerSetup initialSetup)
    : setupUnityScenes(std::move(sceneNames)), setup_(initialSetup) {
    loadedSubscription_ = engine::SceneManager::sceneLoaded.Subscribe(
        *this, [this](engine::Scene& scene, engine::LoadSceneMode) { OnSceneLoaded(scene); });
    unloadedSubscription_ =
        engine::SceneManager::sceneUnloaded.Subscribe(*this, [this](engine::Scene& scene) { OnSceneUnloaded(scene); });
}

VisualizerController::~VisualizerController() {
    engine::SceneManager::sceneLoaded.Unsubscribe(loadedSubscription_);
    engine::SceneManager::sceneUnloaded.Unsubscribe(unloadedSubscription_);
}

VisualizerController* VisualizerController::ForSceneComponent(const engine::Ref<VisualizerController>& hub,
                                                             engine::SceneObject& object, DebugLevel level) {
    if (!hub) {
        DebugHandler::Warning("No Visualizer Controller reference assigned", level);
        return nullptr;
    }
    if (hub->Setup() != VisualizerSetup::OnPrem) return hub.get();
    object.SetActive(false);
    return nullptr;
}

// The setup's numeric value is the index into the scene names. None and values past the five names
// give null, so an index of 7 from LoadVisualizerAsyncBySetupIndex starts no load.
const std::string* VisualizerController::SceneName(VisualizerSetup setup) const {
    const auto index = static_cast<std::size_t>(setup);
    if (setup == VisualizerSetup::None || index >= setupUnityScenes.size()) return nullptr;
    return &setupUnityScenes[index];
}

void VisualizerController::LoadVisualizer(VisualizerSetup setup, engine::LoadSceneMode mode) {
    Load(setup, mode, false);
}

VisualizerController::Operation VisualizerController::LoadVisualizerAsync(VisualizerSetup setup,
                                                                          engine::LoadSceneMode mode) {
    return Load(setup, mode, true);
}

void VisualizerController::LoadVisualizerAsyncBySetupIndex(int setup) {
    LoadVisualizerAsync(static_cast<VisualizerSetup>(setup), engine::LoadSceneMode::Additive);
}

VisualizerController::Operation VisualizerController::Load(VisualizerSetup setup, engine::LoadSceneMode mode,
                                                           bool asynchronous) {
    // Another setup must go first, and the same request is repeated when its unload completes.
    // setup_ is left alone until then, because OnSceneUnloaded needs the old name to match the
    // scene and clear loadedSetup_.
    if (loadedSetup_ != VisualizerSetup::None && loadedSetup_ != setup) {
        DebugHandler::WarningFormat(debugLevel, "Visualizer has the {0} setup loaded, and needs to unload that first",
                                    SetupName(loadedSetup_));
        Operation unload = UnloadVisualizerAsync(loadedSetup_);
        if (unload) {
            unload->completed.Subscribe(*this, [this, setup, mode, asynchronous](engine::AsyncOperation&) {
                Load(setup, mode, asynchronous);
            });
        }
        // The caller gets the unload operation here, not the load that follows, so its completion
        // doesn't mean that the new setup stands.
        return asynchronous ? unload : nullptr;
    }
    SetVisualizerSetup(setup);
    // Also ends a request for None while nothing is loaded, as both values are then None.
    if (loadedSetup_ == setup_) {
        DebugHandler::Warning("Visualizer tried to load the current active scene", debugLevel);
        return nullptr;
    }
    const std::string* name = SceneName(setup_);
    if (!name) return nullptr;
    // A new load has to be announced again, so ForceUpdate may act until Loaded has run.
    sentEvents_ = false;
    if (asynchronous) OnLoadStart.Invoke();
    Operation load = asynchronous ? engine::SceneManager::LoadSceneAsync(*name, mode)
                                  : engine::SceneManager::LoadScene(*name, mode);
    return asynchronous ? load : nullptr;
}

// Accepts just the setup that is loaded; None has no scene name and ends in the warning as well.
// loadedSetup_ changes later, with the scene's unload notice.
VisualizerController::Operation VisualizerController::UnloadVisualizerAsync(VisualizerSetup setup) {
    const std::string* name = SceneName(setup);
    if (setup != loadedSetup_ || !name) {
        DebugHandler::Warning("Visualizer tried to unload its scene while it wasn't loaded", debugLevel);
        return nullptr;
    }
    OnUnloadStart.Invoke();
    return engine::SceneManager::UnloadSceneAsync(*name);
}

// Listeners hear of changes only: loading the same setup again after an unload fires no
// OnSetSetup. The field is written first, so Setup() already gives the new value inside the event.
void VisualizerController::SetVisualizerSetup(VisualizerSetup setup) {
    if (setup == setup_) {
        DebugHandler::WarningFormat(debugLevel, "Visualizer tried to update its setup to the same value: {0}",
                                    SetupName(setup));
        return;
    }
    setup_ = setup;
    OnSetSetup.Invoke(setup);
}

void VisualizerController::SetVisualizerScene(Scan scan) {
    // Compares the pointers, not the contents: a second SceneInfo object for the same scan counts
    // as a change. Null is allowed and clears the scan.
    if (scan == loadedScene_) {
        DebugHandler::WarningFormat(debugLevel, "Visualizer tried to update its loaded scan to the same value: {0}",
                                    scan ? scan->ToString() : std::string());
        return;
    }
    loadedScene_ = std::move(scan);
    OnSetScene.Invoke(loadedScene_);
}

void VisualizerController::SetSound(bool on) {
    engine::AudioOutput::Instance().SetVolume(on ? 1.0f : 0.0f);
    OnSetSound.Invoke(on);
}

void VisualizerController::TriggerQuorrixButton() const {
    if (loadedScene_) engine::UrlOpener::Open(loadedScene_->Url());
}

// Announces a load that hasn't been announced yet, and does nothing after that. It takes setup_ as
// loaded without checking the scene, so call it only once that scene stands.
void VisualizerController::ForceUpdate() {
    if (!sentEvents_) Loaded();
}

void VisualizerController::Loaded() {
    // Set before the event so that IsLoaded() is true for the listeners.
    loadedSetup_ = setup_;
    OnLoadedVisualizer.Invoke(setup_, loadedScene_);
    sentEvents_ = true;
}

void VisualizerController::OnSceneLoaded(const engine::Scene& scene) {
    const std::string* name = SceneName(setup_);
    if (name && scene.name() == *name) Loaded();
}

void VisualizerController::OnSceneUnloaded(const engine::Scene& scene) {
    const std::string* name = SceneName(setup_);
    if (!name || scene.name() != *name) return;
    sentEvents_ = false;
    // The event comes before the reset, because its argument is the setup that is leaving; during
    // the event LoadedSetup() still returns it.
    OnUnloadedVisualizer.Invoke(loadedSetup_);
    loadedSetup_ = VisualizerSetup::None;
}

}  // namespace quorrix
