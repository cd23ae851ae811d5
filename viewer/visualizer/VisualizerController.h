#pragma once

#include <array>
#include <memory>
#include <string>

#include "api/QuorrixAPIRouter.h"
#include "common/DebugLevel.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/SceneManager.h"
#include "viewer/visualizer/SceneInfo.h"
#include "viewer/visualizer/VisualizerSetup.h"

namespace quorrix {

// The standalone viewer's hub, one per program and outside every scene: which setup is requested and which
// is loaded, the scan on show, the loading of each setup's scene, and the events the setup scenes and the
// application's screens follow. It subscribes to the runtime's scene notifications when made, so it is made
// while a runtime runs and ends before it.
class VisualizerController : public engine::Object {
public:
    using Scan = std::shared_ptr<SceneInfo>;
    using Operation = std::shared_ptr<engine::AsyncOperation>;

    engine::Event<VisualizerSetup, const Scan&> OnLoadedVisualizer;
    engine::Event<VisualizerSetup> OnUnloadedVisualizer;
    engine::Event<VisualizerSetup> OnSetSetup;
    engine::Event<const Scan&> OnSetScene;
    engine::Event<bool> OnSetSound;
    engine::Event<bool> OnSetVideo;
    engine::Event<> OnUnloadStart;
    engine::Event<> OnLoadStart;
    engine::Event<> OnBackButton;

    // Configuration of the asset.
    engine::Ref<QuorrixAPIRouter> router;
    std::array<std::string, 5> setupUnityScenes;
    DebugLevel debugLevel = DebugLevel::DevelopmentBuild;

    VisualizerController(std::array<std::string, 5> sceneNames, VisualizerSetup initialSetup);

    // The hub of a setup scene's component that stands aside in the on-premises setup: null without one (with
    // a warning at `level`), and null with `object` switched off in that setup.
    static VisualizerController* ForSceneComponent(const engine::Ref<VisualizerController>& hub,
                                                   engine::SceneObject& object, DebugLevel level);
    ~VisualizerController() override;

    VisualizerSetup Setup() const { return setup_; }
    VisualizerSetup LoadedSetup() const { return loadedSetup_; }
    const Scan& LoadedScene() const { return loadedScene_; }
    bool IsLoaded() const { return loadedSetup_ == setup_; }

    void LoadVisualizer(VisualizerSetup setup, engine::LoadSceneMode mode);
    Operation LoadVisualizerAsync(VisualizerSetup setup, engine::LoadSceneMode mode);
    void LoadVisualizerAsyncBySetupIndex(int setup);
    Operation UnloadVisualizerAsync(VisualizerSetup setup);
    Operation UnloadVisualizerAsync() { return UnloadVisualizerAsync(loadedSetup_); }
    void UnloadVisualizer() { UnloadVisualizerAsync(setup_); }

    void SetVisualizerSetup(VisualizerSetup setup);
    void SetVisualizerScene(Scan scan);
    void SetSound(bool on);
    void SetVideo(bool on) { OnSetVideo.Invoke(on); }
    void TriggerBackButton() { OnBackButton.Invoke(); }
    void TriggerQuorrixButton() const;
    void ForceUpdate();

private:
    // Both load forms; `asynchronous` says whether the load start is announced.
    Operation Load(VisualizerSetup setup, engine::LoadSceneMode mode, bool asynchronous);
    const std::string* SceneName(VisualizerSetup setup) const;
    void OnSceneLoaded(const engine::Scene& scene);
    void OnSceneUnloaded(const engine::Scene& scene);
    void Loaded();

    VisualizerSetup setup_;
    VisualizerSetup loadedSetup_ = VisualizerSetup::None;
    Scan loadedScene_;
    bool sentEvents_ = false;
    int loadedSubscription_ = 0;
    int unloadedSubscription_ = 0;
};

}  // namespace quorrix
