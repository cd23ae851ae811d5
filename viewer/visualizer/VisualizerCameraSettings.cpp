/*
 * Links the mode button to the camera's animation once the lightweight setup has loaded. Clicks
 * leave through OnToggleCameraModeClick, and the flags change only when the animation reports its
 * new mode, so they follow mode changes from other sources too.
 */
#include "viewer/visualizer/VisualizerCameraSettings.h"

#include "engine/scene/SceneManager.h"
#include "viewer/visualizer/VisualizerCameraAnimation.h"

namespace quorrix {

void VisualizerCameraSettings::OnCreate() {
    if (VisualizerController* hub = visualizerController.get())
        loadedSubscription_ = hub->OnLoadedVisualizer.Subscribe(
            *this, [this](VisualizerSetup setup, const VisualizerController::Scan&) { Loaded(setup); });
}

void VisualizerCameraSettings::OnDestroy() {
    if (VisualizerController* hub = visualizerController.get()) hub->OnLoadedVisualizer.Unsubscribe(loadedSubscription_);
    if (VisualizerCameraAnimation* animation = cameraAnimation.get()) {
        animation->OnModeSetToManual.Unsubscribe(manualSubscription_);
        animation->OnModeSetToAnimated.Unsubscribe(animatedSubscription_);
    }
}

void VisualizerCameraSettings::Loaded(VisualizerSetup setup) {
    if (setup != VisualizerSetup::Lightweight) return;
    StartRoutine(ShowInstructions());
    // Looked up at load time, when the setup's scene and its objects exist.
    if (!cameraAnimation) cameraAnimation = engine::FindObjectOfType<VisualizerCameraAnimation>();
    VisualizerCameraAnimation* animation = cameraAnimation.get();
    // Both mode subscriptions are made together, so one id tells whether a former load already
    // made them.
    if (!animation || manualSubscription_ != 0) return;
    manualSubscription_ = animation->OnModeSetToManual.Subscribe(*this, [this] { ShowFlag(true); });
    animatedSubscription_ = animation->OnModeSetToAnimated.Subscribe(*this, [this] { ShowFlag(false); });
}

// Runs as a routine: the instruction stays up for totalAnimationTime seconds, then the button's
// scale is set back to 1 and the instruction is hidden.
engine::Routine VisualizerCameraSettings::ShowInstructions() {
    if (manualInstructionsAnimation) manualInstructionsAnimation->SetActive(true);
    co_await engine::WaitSeconds(totalAnimationTime);
    transform().SetLocalScale(glm::vec3(1.0f));
    if (manualInstructionsAnimation) manualInstructionsAnimation->SetActive(false);
}

void VisualizerCameraSettings::ShowFlag(bool manual) {
    if (manualFlag) manualFlag->SetActive(manual);
    if (animatedFlag) animatedFlag->SetActive(!manual);
}

}  // namespace quorrix
