#include "motion/live/AIVisualizer.h"

#include "engine/core/Excerpt.h"
#include "engine/os/FileDialog.h"
#include "engine/os/Screen.h"
#include "engine/scene/SceneManager.h"
#include "motion/live/AIOutputAnimation.h"
#include "motion/live/AIOutputPlayback.h"
#include "overlays/ShowErrorMessage.h"
#include "viewer/visualizer/VisualizerCamera.h"

namespace quorrix {

void AIVisualizer::OnCreate() {
    VisualizerController* hub = visualizerController.get();
    if (!hub) return;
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

void AIVisualizer::ShowRender(const std::shared_ptr<engine::RenderTexture>& render) {
    // The setup's camera asks for a square target of its own; this screen shows the view at its own size.
    if (render->width() != engine::Screen::width() || render->height() != engine::Screen::height()) {
        if (auto* camera = engine::FindObjectOfType<VisualizerCamera>())
            camera->SetRenderResolution(engine::Screen::width(), engine::Screen::height());
        return;
    }
    if (view) view->texture = render;
}

void AIVisualizer::LoadJson() {
    engine::Result<std::optional<std::filesystem::path>> chosen = engine::FileDialog::OpenFile("Open a pose recording", "json");
    if (!chosen) {
        ShowErrorMessage(chosen.error());
        return;
    }
    if (!chosen->has_value()) return;
    engine::Result<AIOutputAnimation> animation = AIOutputAnimation::FromFile((*chosen)->string());
    if (!animation) {
        ShowErrorMessage("The pose recording cannot be played: " + engine::Excerpt(animation.error(), 1024));
        return;
    }
    auto* playback = engine::FindObjectOfType<AIOutputPlayback>();
    if (!playback) {
        ShowErrorMessage("The pose recording cannot be played: the live view is not loaded");
        return;
    }
    playback->AssignAnimation(std::move(*animation));
}

}  // namespace quorrix
