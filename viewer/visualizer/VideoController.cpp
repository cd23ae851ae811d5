/*
 * Connects the hub's scan to the video player on the same object. A scan from the hub sets the
 * link and starts preparation; the player's prepared event then picks the frame material and
 * starts playback, and OnUpdate reports progress while it plays. The hub's video switch goes to
 * SetRenderObjects, which shows or hides the screen without touching playback.
 */
#include "viewer/visualizer/VideoController.h"

#include "engine/core/Excerpt.h"
#include "engine/render/RendererComponent.h"
#include "engine/scene/SceneObject.h"
#include "overlays/ShowErrorMessage.h"

namespace quorrix {
namespace {

// A player's message may quote the link, which the service chose.
constexpr std::size_t kQuotedBytes = 512;

}  // namespace

void VideoController::OnCreate() {
    player_ = sceneObject().GetComponent<engine::VideoPlayerComponent>();
    if (engine::VideoPlayer* player = Player()) {
        player->prepared.Subscribe(*this, [this](engine::VideoPlayer& prepared) {
            // Chosen before playback starts, so the screen has its material by the first frame.
            ChooseFrameMaterial();
            prepared.Play();
        });
        player->started.Subscribe(*this, [this](engine::VideoPlayer& started) { OnStartPlayback.Invoke(started); });
        player->errorReceived.Subscribe(*this, [](engine::VideoPlayer&, const std::string& message) {
            ShowErrorMessage("The scan's video cannot be played: " + engine::Excerpt(message, kQuotedBytes));
        });
    }
    VisualizerController* hub = VisualizerController::ForSceneComponent(visualizer, sceneObject(), debugLevel);
    if (!hub) return;
    setSceneSubscription_ =
        hub->OnSetScene.Subscribe(*this, [this](const VisualizerController::Scan& scan) { SetVideoSource(scan); });
    setVideoSubscription_ = hub->OnSetVideo.Subscribe(*this, [this](bool on) { SetRenderObjects(on); });
    // The hub may have received its scan before this component existed, as OpenScan does, and that
    // event would have been missed.
    if (hub->LoadedScene()) SetVideoSource(hub->LoadedScene());
}

// The hub's callbacks capture this component, so they are removed before it goes.
void VideoController::OnDestroy() {
    if (VisualizerController* hub = visualizer.get()) {
        hub->OnSetScene.Unsubscribe(setSceneSubscription_);
        hub->OnSetVideo.Unsubscribe(setVideoSubscription_);
    }
}

void VideoController::SetVideoSource(const VisualizerController::Scan& scan) {
    engine::VideoPlayer* player = Player();
    if (!player || !scan) return;
    const std::string& url = scan->VideoUrl();
    if (!url.starts_with("https://")) {
        // Drops the former scan's link, so the old video is not left as the source.
        player->SetUrl("");
        ShowErrorMessage("The scan's video has no https link.");
        return;
    }
    player->SetUrl(url);
    player->SetLooping(true);
    // Play is not called here: the prepared handler from OnCreate does it once the player is
    // ready.
    player->Prepare();
}

void VideoController::SetRenderObjects(bool on) {
    ResizeVideoContainer* frame = screen.get();
    if (!frame) return;
    frame->SetVideoDisplayEnabled(on);
    for (const auto& part : frame->videoPlayerVisualParts())
        if (part)
            for (auto* renderer : part->GetComponents<engine::RendererComponent>()) renderer->SetEnabled(on);
}

void VideoController::RestartPlayback() {
    if (engine::VideoPlayer* player = Player()) {
        player->SetTime(0.0);
        player->Play();
    }
}

// The frame takes the material of the first preparation only: loops and restarts reuse the built screen.
void VideoController::ChooseFrameMaterial() {
    // Without a screen the flag stays unset, so a later preparation can still choose.
    if (frameChosen_ || !screen) return;
    frameChosen_ = true;
    const VisualizerController::Scan scan = visualizer ? visualizer->LoadedScene() : nullptr;
    const bool gen3 = scan && scan->RigType() == RigType::Gen3;
    // No scan counts as Gen2, and an unassigned material leaves the screen's own in place.
    if (const auto& material = gen3 ? gen3Frame : gen2Frame) screen->videoFrameMaterial = material;
}

void VideoController::OnUpdate() {
    engine::VideoPlayer* player = Player();
    if (!player || !player->IsPlaying()) return;
    const double time = player->Time();
    const double length = player->Length();
    // An unmoved time needs no report, and a length of zero or less would spoil the division. At 5
    // s of a 20 s video the event carries 0.25.
    if (time == lastTime_ || length <= 0.0) return;
    OnVideoProgress.Invoke(*player, static_cast<float>(time / length));
    lastTime_ = time;
}

}  // namespace quorrix
