/*
 * Runs the camera's glides as a loop of event and routine. RandomCameraPosition picks a preset and
 * starts GlideAfter, which waits and calls StartLerp; OnUpdate then blends the rig towards the
 * target and fires OnFinishLerp, and the subscription held by ChainTour picks the next preset.
 * Manual mode cuts that subscription, so a glide there ends without a successor. The loaded event
 * of the hub starts it all through InitCamera.
 */
#include "viewer/visualizer/VisualizerCameraAnimation.h"

#include <algorithm>
#include <random>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "viewer/visualizer/VisualizerCameraSettings.h"

namespace quorrix {
namespace {

constexpr float kLightweightZoom = 10.0f;

// Draws until the index differs from `old`, so `count` must be at least 2: with one preset and old
// 0 the loop would not end. With count 3 and old 1 the result is 0 or 2.
int DrawOtherIndex(int count, int old) {
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int> draw(0, count - 1);
    int index = draw(generator);
    while (index == old) index = draw(generator);
    return index;
}

}  // namespace

void VisualizerCameraAnimation::OnCreate() {
    visualizerCamera_ = sceneObject().GetComponent<VisualizerCamera>();
    if (VisualizerController* hub = visualizerController.get())
        loadedSubscription_ = hub->OnLoadedVisualizer.Subscribe(
            *this, [this](VisualizerSetup setup, const VisualizerController::Scan&) { InitCamera(setup); });
}

void VisualizerCameraAnimation::OnDestroy() {
    if (VisualizerController* hub = visualizerController.get()) hub->OnLoadedVisualizer.Unsubscribe(loadedSubscription_);
    if (cameraSettings) cameraSettings->OnToggleCameraModeClick.Unsubscribe(toggleSubscription_);
}

CameraPosition VisualizerCameraAnimation::Snapshot() const {
    const VisualizerCamera* rig = visualizerCamera_.get();
    if (!rig || !rig->horizontalPivot || !rig->verticalPivot) return {};
    return CameraPosition(rig->horizontalPivot->localRotation(), rig->verticalPivot->localRotation(),
                          rig->verticalPivot->position(), rig->Zoom());
}

void VisualizerCameraAnimation::InitCamera(VisualizerSetup setup) {
    // Taken before either mode starts a glide, since this is the view that manual mode and key 1
    // return to.
    initialPosition_ = Snapshot();
    if (setup != VisualizerSetup::Lightweight) {
        SetModeToManual();
        return;
    }
    initialPosition_.zoom = kLightweightZoom;
    // Forced because the rig's mode is Animated by default, and the unforced call would return
    // before starting the tour.
    SetModeToAnimated(true);
    if (!cameraSettings) cameraSettings = engine::FindObjectOfType<VisualizerCameraSettings>();
    // Subscribes once even if the setup loads again; a second subscription would toggle twice per
    // click and leave the mode as it was.
    if (cameraSettings && toggleSubscription_ == 0)
        toggleSubscription_ = cameraSettings->OnToggleCameraModeClick.Subscribe(*this, [this] { ToggleMode(); });
}

void VisualizerCameraAnimation::SetMode(VisualizerCameraMode mode) {
    if (visualizerCamera_) visualizerCamera_->cameraMode = mode;
}

void VisualizerCameraAnimation::ChainTour(bool on) {
    // The old subscription goes first, so repeated calls keep at most one; 0 stands for none.
    if (chainSubscription_ != 0) OnFinishLerp.Unsubscribe(chainSubscription_);
    chainSubscription_ = on ? OnFinishLerp.Subscribe(*this, [this](float wait, bool) { RandomCameraPosition(wait); }) : 0;
}

void VisualizerCameraAnimation::SetModeToAnimated(bool forceUpdate) {
    if (visualizerCamera_ && visualizerCamera_->CameraMode() == VisualizerCameraMode::Animated && !forceUpdate) return;
    isLerping_ = false;
    // The mode is set only further down, yet GlideAfter sees it, because it waits at least until
    // the next frame before checking.
    RandomCameraPosition(0.0f);
    ChainTour(true);
    SetMode(VisualizerCameraMode::Animated);
    OnModeSetToAnimated.Invoke();
}

void VisualizerCameraAnimation::SetModeToManual() {
    isLerping_ = false;
    // Glides back to the initial view. A tour wait still pending is not stopped here; it finds the
    // mode changed when it wakes and does nothing.
    StartLerp(initialPosition_);
    ChainTour(false);
    SetMode(VisualizerCameraMode::Manual);
    OnModeSetToManual.Invoke();
}

void VisualizerCameraAnimation::ToggleMode() {
    if (visualizerCamera_ && visualizerCamera_->CameraMode() == VisualizerCameraMode::Manual) SetModeToAnimated(false);
    else SetModeToManual();
}

// Leaves the rig where it is and doesn't fire OnFinishLerp. The tour starts again only through
// SetModeToAnimated.
void VisualizerCameraAnimation::StopLerping() {
    isLerping_ = false;
    ChainTour(false);
}

// A single preset is glided to again and again; without presets the tour stands still.
void VisualizerCameraAnimation::RandomCameraPosition(float wait) {
    const int count = static_cast<int>(animationPositions.size());
    if (count == 0) return;
    animationPositionIndex_ = count == 1 ? 0 : DrawOtherIndex(count, animationPositionIndex_);
    // Only one wait may be pending, or two presets would compete for the rig.
    StopRoutine(waitRoutine_);
    waitRoutine_ = StartRoutine(GlideAfter(wait, animationPositionIndex_));
}

// The index is used after the wait, so animationPositions must not shrink in the meantime.
engine::Routine VisualizerCameraAnimation::GlideAfter(float wait, int index) {
    if (wait > 0.0f) co_await engine::WaitSeconds(wait);
    else co_await engine::NextFrame{};
    if (visualizerCamera_ && visualizerCamera_->CameraMode() == VisualizerCameraMode::Animated)
        StartLerp(animationPositions[static_cast<std::size_t>(index)]);
}

// Starts from the rig's present pose, so a new target may replace a glide halfway.
void VisualizerCameraAnimation::StartLerp(const CameraPosition& target) {
    isLerping_ = true;
    timeStartedLerping_ = engine::Time::time();
    lerpStartPosition_ = Snapshot();
    lerpEndPosition_ = target;
}

void VisualizerCameraAnimation::OnUpdate() {
    VisualizerCamera* rig = visualizerCamera_.get();
    if (!isLerping_ || !rig || !rig->horizontalPivot || !rig->verticalPivot) return;
    // The blend runs on elapsed time, not frames: 0.5 s into a 2 s glide t is 0.25, and a zoom
    // from 10 to 20 stands at 12.5. The tiny minimum avoids a division by zero when totalLerpTime
    // is 0.
    const float t = std::clamp(
        static_cast<float>((engine::Time::time() - timeStartedLerping_) / std::max(totalLerpTime, 1e-6f)), 0.0f, 1.0f);
    engine::Transform& yaw = *rig->verticalPivot;
    engine::Transform& pitch = *rig->horizontalPivot;
    yaw.SetLocalRotation(glm::slerp(lerpStartPosition_.YRotation(), lerpEndPosition_.YRotation(), t));
    pitch.SetLocalRotation(glm::slerp(lerpStartPosition_.XRotation(), lerpEndPosition_.XRotation(), t));
    yaw.SetLocalPosition(glm::mix(lerpStartPosition_.position, lerpEndPosition_.position, t));
    rig->SetZoom(glm::mix(lerpStartPosition_.zoom, lerpEndPosition_.zoom, t));
    // Squared up: the yaw pivot only turns, the pitch pivot only tilts.
    yaw.SetLocalEulerAngles({0.0f, yaw.localEulerAngles().y, 0.0f});
    pitch.SetLocalEulerAngles({pitch.localEulerAngles().x, 0.0f, 0.0f});
    if (t < 1.0f) return;
    // Cleared before the event, so that a glide started by a listener isn't switched off again.
    isLerping_ = false;
    OnFinishLerp.Invoke(transitionWaitSeconds, false);
}

void VisualizerCameraAnimation::OnLateUpdate() {
    VisualizerCamera* rig = visualizerCamera_.get();
    if (!rig || rig->CameraMode() != VisualizerCameraMode::Manual) return;
    // Repeated each frame because cameraMode is public and can turn Manual without
    // SetModeToManual.
    ChainTour(false);
    if (!rig->AcceptsInput()) return;
    if (engine::Input::GetKeyUp(engine::KeyCode::Alpha1)) StartLerp(initialPosition_);
    // If both keys are released in the same frame, the back view wins, as the later StartLerp
    // replaces the target.
    if (engine::Input::GetKeyUp(engine::KeyCode::Alpha2)) StartLerp(BackPosition());
}

}  // namespace quorrix
