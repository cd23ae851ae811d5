/*
 * Brings up the on-premises setup beside the current scene, asks its camera for a target of the
 * screen's size and puts that target in the view. Two entry points then feed the characters from a
 * file picked in a dialog: a pose recording goes to the scene's playback, an AI output text to its
 * AI player. Both read the file and look up the scene objects they need before they stop the other
 * source, so a cancelled dialog, an unreadable file or an absent live view leaves the current
 * playback running.
 */
#include "motion/live/AIVisualizer.h"

#include "engine/core/Excerpt.h"
#include "engine/core/Log.h"
#include "engine/os/FileDialog.h"
#include "engine/os/Screen.h"
#include "engine/scene/SceneManager.h"
#include "motion/ai/AIPlayer.h"
#include "motion/ai/ReaderInitializer.h"
#include "motion/ai/TextAsset.h"
#include "motion/live/AIOutputAnimation.h"
#include "motion/live/AIOutputPlayback.h"
#include "overlays/ShowErrorMessage.h"
#include "viewer/visualizer/VisualizerCamera.h"

namespace quorrix {

void AIVisualizer::OnCreate() {
    VisualizerController* hub = visualizerController.get();
    if (!hub) return;
    // Subscribed before the load is requested, so the announcement is caught even if it comes from
    // within that call.
    loadedSubscription_ = hub->OnLoadedVisualizer.Subscribe(
        *this, [this](VisualizerSetup setup, const VisualizerController::Scan&) {
            if (setup == VisualizerSetup::OnPrem) SetupCamera();
        });
    hub->LoadVisualizer(VisualizerSetup::OnPrem, engine::LoadSceneMode::Additive);
}

void AIVisualizer::OnDestroy() {
    if (VisualizerController* hub = visualizerController.get()) hub->OnLoadedVisualizer.Unsubscribe(loadedSubscription_);
    if (auto* camera = engine::FindObjectOfType<VisualizerCamera>()) camera->OnRenderReady.Unsubscribe(renderSubscription_);
}

void AIVisualizer::SetupCamera() {
    auto* camera = engine::FindObjectOfType<VisualizerCamera>();
    if (!camera) return;
    renderSubscription_ = camera->OnRenderReady.Subscribe(
        *this, [this](const std::shared_ptr<engine::RenderTexture>& render) { ShowRender(render); });
    camera->SetRenderResolution(engine::Screen::width(), engine::Screen::height());
}

// A target of another size is not shown but answered with a new request, and the view keeps its
// texture meanwhile. On a 1920 x 1080 screen, a 1024 x 1024 target leads to a request for 1920 x
// 1080; a target of that size passes the test and ends the exchange.
void AIVisualizer::ShowRender(const std::shared_ptr<engine::RenderTexture>& render) {
    // The setup's camera asks for a square target of its own; this screen shows the view at its own size.
    if (render->width() != engine::Screen::width() || render->height() != engine::Screen::height()) {
        if (auto* camera = engine::FindObjectOfType<VisualizerCamera>())
            camera->SetRenderResolution(engine::Screen::width(), engine::Screen::height());
        return;
    }
    if (view) view->texture = render;
}

void AIVisualizer::StopAIOutput() {
    if (auto* player = engine::FindObjectOfType<AIPlayer>(); player && player->reader) player->reader->Stop();
}

std::optional<std::filesystem::path> AIVisualizer::ChooseJson(const std::string& title) {
    // Two layers: a failed result means the dialog itself broke and is shown, while a successful
    // but empty one means the user cancelled and passes on silently.
    engine::Result<std::optional<std::filesystem::path>> chosen = engine::FileDialog::OpenFile(title, "json");
    if (!chosen) {
        ShowErrorMessage(chosen.error());
        return std::nullopt;
    }
    return *chosen;
}

void AIVisualizer::LoadJson() {
    const std::optional<std::filesystem::path> chosen = ChooseJson("Open a pose recording");
    if (!chosen) return;
    engine::Result<AIOutputAnimation> animation = AIOutputAnimation::FromFile(chosen->string());
    if (!animation) {
        ShowErrorMessage("The pose recording cannot be played: " + engine::Excerpt(animation.error(), 1024));
        return;
    }
    auto* playback = engine::FindObjectOfType<AIOutputPlayback>();
    if (!playback) {
        ShowErrorMessage("The pose recording cannot be played: the live view is not loaded");
        return;
    }
    // The AI player must stop before the recording is assigned, or both would pose the same
    // characters.
    StopAIOutput();
    playback->AssignAnimation(std::move(*animation));
}

void AIVisualizer::LoadAIOutput() {
    const std::optional<std::filesystem::path> chosen = ChooseJson("Open an AI output text");
    if (!chosen) return;
    engine::Result<std::shared_ptr<const TextAsset>> text = TextAsset::Load(*chosen);
    if (!text) {
        ShowErrorMessage("The AI output text cannot be played: " + engine::Excerpt(text.error(), 1024));
        return;
    }
    auto* player = engine::FindObjectOfType<AIPlayer>();
    if (!player || !player->reader) {
        ShowErrorMessage("The AI output text cannot be played: the live view is not loaded");
        return;
    }
    // The recording's poses would fight the take's for the same characters.
    if (auto* playback = engine::FindObjectOfType<AIOutputPlayback>()) playback->StopStopPlayBack();
    // The stream loops over a copy of its entries, so emptying them counts from its next round.
    if (loopedStream && loopedStream->streamData) loopedStream->streamData->WipeResults();
    AIOutputReader& reader = *player->reader;
    // One subscription per reader: a second text on the same reader must not report twice, while a
    // reader from a reloaded setup is a different object and needs its own.
    if (followedReader_.get() != &reader) {
        reader.OnReadComplete.Subscribe(*this, [&reader] {
            const std::string name = reader.InputName();
            if (reader.bonesInfo().empty() || reader.frameCount() == 0) {
                ShowErrorMessage("The AI output text " + name + " holds no frames to play");
                return;
            }
            engine::Log::Info("Playing the AI output text " + name + ": " + std::to_string(reader.frameCount()) + " frames");
        });
        followedReader_ = &reader;
    }
    // The text has to be in place before the start, which sets the player going on what its reader
    // holds.
    reader.aiOutput = *text;
    ReaderInitializer::Start(*player);
}

}  // namespace quorrix
