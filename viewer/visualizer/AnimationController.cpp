/*
 * Slaves a scan's animation clip to the video's clock. The visualizer's events enter through the
 * subscriptions made in OnCreate: a setup goes to SetSetup, a scan to LoadAnimation, which swaps
 * the loaded object and hands it to the retargeter. Video and scan may arrive in either order, so
 * both the playback event and the end of LoadAnimation lead to StartPlayback. From then on each
 * progress event sets the clip's time.
 */
#include "viewer/visualizer/AnimationController.h"

#include "common/DebugHandler.h"
#include "engine/core/Excerpt.h"
#include "engine/render/RendererComponent.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/AppFolders.h"
#include "motion/ai/AIPlayer.h"
#include "overlays/ShowErrorMessage.h"

namespace quorrix {
namespace {

// For any other setup, SetSetup leaves the retargeter alone and the loaded-visualizer event reads
// no file.
bool PlaysScan(VisualizerSetup setup) {
    return setup == VisualizerSetup::Lightweight || setup == VisualizerSetup::Studio || setup == VisualizerSetup::AR;
}

}  // namespace

void AnimationController::OnCreate() {
    // Subscribed before the visualizer is checked, so a direct LoadAnimation call still captures
    // its clip. If a file yields several clips, the last one reported is kept.
    loader_.clipCreated.Subscribe(
        *this, [this](int, const std::shared_ptr<engine::AnimationClip>& clip) { loadedClip_ = clip; });
    VisualizerController* hub = visualizer.get();
    if (!hub) {
        DebugHandler::Warning("No Visualizer Controller reference assigned", debugLevel);
        return;
    }
    loadedSubscription_ = hub->OnLoadedVisualizer.Subscribe(
        *this, [this](VisualizerSetup setup, const VisualizerController::Scan& scan) { LoadAnimation(setup, scan); });
    setupSubscription_ = hub->OnSetSetup.Subscribe(*this, [this](VisualizerSetup setup) { SetSetup(setup); });
    sceneSubscription_ =
        hub->OnSetScene.Subscribe(*this, [this](const VisualizerController::Scan& scan) { LoadAnimation(scan); });
}

void AnimationController::OnDestroy() {
    if (VisualizerController* hub = visualizer.get()) {
        hub->OnLoadedVisualizer.Unsubscribe(loadedSubscription_);
        hub->OnSetSetup.Unsubscribe(setupSubscription_);
        hub->OnSetScene.Unsubscribe(sceneSubscription_);
    }
    if (loadedObject_) engine::SceneObject::Destroy(loadedObject_.get());
}

void AnimationController::LoadAnimation(VisualizerSetup setup, const VisualizerController::Scan& scan) {
    // The setup comes first, so the retargeter is initialised for the rig before it receives its
    // source.
    SetSetup(setup);
    if (PlaysScan(setup)) LoadAnimation(scan);
}

void AnimationController::SetSetup(VisualizerSetup setup) {
    // On the premises the AI player drives the characters; the scan is not used.
    if (setup == VisualizerSetup::OnPrem) AIPlayer::Instance().Startup();
    if (!PlaysScan(setup)) return;
    if (retargeting) {
        const VisualizerController::Scan& scan = visualizer ? visualizer->LoadedScene() : nullptr;
        // With no scan loaded yet, the rig type falls back to Gen3.
        retargeting->Init(scan ? scan->RigType() : RigType::Gen3);
    }
    // SetSetup can run many times; the flag keeps one subscription, so a playback event does not
    // call StartPlayback repeatedly.
    if (videoController && !startAttached_) {
        startAttached_ = true;
        videoController->OnStartPlayback.Subscribe(*this, [this](engine::VideoPlayer& player) { StartPlayback(player); });
    }
}

void AnimationController::LoadAnimation(const VisualizerController::Scan& scan) {
    if (!scan) return;
    engine::ModelImporterOptions options;
    options.useLegacyAnimations = true;
    // Only the motion is wanted from the file, and StartPlayback decides when it plays.
    options.importMeshes = false;
    options.importMaterials = false;
    options.addAssetUnloader = true;
    options.autoPlayAnimations = false;
    // The file is read before the old scan goes, so one that cannot be read leaves the old one on show.
    const engine::Result<engine::SceneObject*> read =
        loader_.LoadFromFile(scan->LocalAnimPath(), engine::AppFolders::TemporaryCache().string(), &options);
    if (!read) {
        ShowErrorMessage("The scan's animation file could not be read: " + engine::Excerpt(read.error(), 4096));
        return;
    }
    if (loadedObject_) engine::SceneObject::Destroy(loadedObject_.get());
    engine::SceneObject& loaded = **read;
    loadedObject_ = &loaded;
    loadedAnimation_ = loaded.GetComponent<engine::Animation>();
    loaded.transform().SetLocalScale(glm::vec3(1.0f));
    loaded.transform().SetEulerAngles({0.0f, 180.0f, 0.0f});
    // Only the characters show the scan: nothing of the file itself is drawn.
    for (auto* renderer : loaded.GetComponentsInChildren<engine::RendererComponent>(true)) renderer->SetEnabled(false);
    if (retargeting) retargeting->SetAnimationSource(loaded, scan->RigType());
    // The video prepares at once when its link is set, so it may be playing before its scan's clip is here.
    engine::VideoPlayer* player = videoController ? videoController->Player() : nullptr;
    if (player && player->IsPlaying()) StartPlayback(*player);
}

// The state is looked up by the clip's name and is null until both the animation and a clip are
// there, so callers must check it.
engine::AnimationState* AnimationController::LoadedState() const {
    if (!loadedAnimation_ || !loadedClip_) return nullptr;
    return loadedAnimation_->GetState(loadedClip_->name);
}

void AnimationController::StartPlayback(engine::VideoPlayer& player) {
    engine::Animation* animation = loadedAnimation_.get();
    if (!animation) return;
    animation->Play();
    // At speed zero the clip stays active but does not advance by itself; its time comes from the
    // video alone.
    if (engine::AnimationState* state = LoadedState()) state->speed = 0.0f;
    // One subscription serves later scans too, because the handler looks up the current state at
    // each event.
    if (followingVideo_ || !videoController) return;
    followingVideo_ = true;
    videoController->OnVideoProgress.Subscribe(
        *this, [this](engine::VideoPlayer& progressed, float) { SetAnimationTime(progressed); });
    // Aligns the clip at once instead of waiting for the first progress event.
    SetAnimationTime(player);
}

// The video's time is taken over unscaled: 12.5 on the player puts the clip at 12.5, so a seek in
// either direction carries over.
void AnimationController::SetAnimationTime(const engine::VideoPlayer& player) {
    if (engine::AnimationState* state = LoadedState()) state->time = static_cast<float>(player.Time());
}

}  // namespace quorrix
