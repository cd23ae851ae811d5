/*
 * Drives the video, the animators and the camera from a few shared flags. Start-up finds the parts
 * in the scene and begins an idle wait; the wait ends in a camera move, and the finished move
 * starts the next wait, so the tour goes round as long as cameraAutomaticMovementAnimationOn stays
 * true. Pausing and scrubbing meet in isPaused and isDragging_, which the frame update reads to
 * decide whether the sliders follow the video. ResumePlay is the way back to playing, and it
 * refuses when the video was not running before a scrub.
 */
#include "viewer/studio/JumpAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "viewer/studio/BottomPanelReferences.h"
#include "viewer/studio/ButtonActiveScript.h"
#include "viewer/studio/ButtonStateHandler.h"
#include "viewer/studio/PlaybackController.h"
#include "viewer/studio/SceneObjectNamed.h"

namespace quorrix {
namespace {

constexpr glm::vec3 kLookAtAbovePivot{0.0f, 10.0f, 0.0f};
// The resting height at start. After the first toggle or layout update a hidden panel rests at
// kCamPanelAway instead.
constexpr float kCamPanelHiddenY = -110.0f;
constexpr float kCamPanelAboveButton = 110.0f;
constexpr float kCamPanelAway = -310.0f;
constexpr float kCamPanelMoveTime = 0.5f;
constexpr glm::vec3 kManualCameraPosition{0.0f, 10.0f, 30.0f};
// The tour's look-at code treats +z as forward, so from z = 30 a half turn about y faces the
// camera back toward the origin.
constexpr glm::vec3 kManualCameraAngles{0.0f, 180.0f, 0.0f};
constexpr float kManualResetTime = 1.0f;

// The height of an element's pivot above the bottom of its canvas, in canvas units.
float PivotHeight(const engine::RectTransform& rect) {
    // The third component of 1 makes this a point, so the matrix's translation applies. Local (0,
    // 0) is the pivot itself.
    const glm::vec3 screen = rect.LocalToScreen() * glm::vec3(0.0f, 0.0f, 1.0f);
    const engine::Canvas* canvas = rect.rootCanvas();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // With the canvas bottom at 0 and a scale of 2, a pivot at screen height 300 gives 150 canvas
    // units. Without a canvas the screen height is returned unchanged.
    return (screen.y - (canvas ? canvas->pixelRect().y : 0.0f)) / scale;
}

engine::RectTransform* RectOf(const engine::Ref<engine::SceneObject>& object) {
    return object ? object->GetComponent<engine::RectTransform>() : nullptr;
}

}  // namespace

JumpAnimation* JumpAnimation::instance() {
    // The scene search runs only while the cached reference is empty, and the result is null when
    // no such object is found.
    if (!instance_) instance_ = engine::FindObjectOfType<JumpAnimation>();
    return instance_.get();
}

std::string JumpAnimation::FormatTime(double seconds) {
    // 125.678 seconds becomes 125678 ms and then "02:05:67". Negative times count as 0, and so
    // does NaN, because std::max returns its first argument when the comparison fails; swapping
    // the arguments would let NaN through to the cast.
    const auto milliseconds = static_cast<std::int64_t>(std::floor(std::max(0.0, seconds) * 1000.0));
    const auto minutes = milliseconds / 60000 % 60;
    const auto wholeSeconds = milliseconds / 1000 % 60;
    const auto hundredths = milliseconds % 1000 / 10;
    // The remainders keep the fields to two digits, so the text takes eight characters and the
    // terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(minutes),
                  static_cast<long long>(wholeSeconds), static_cast<long long>(hundredths));
    return text;
}

engine::VideoPlayer* JumpAnimation::Video() const { return videoPlayer ? &videoPlayer->player() : nullptr; }

void JumpAnimation::OnStart() {
    playbackController_ = PlaybackController::instance();
    const PlaybackController* playback = playbackController_.get();
    // In AR the video loops by itself and none of the tour's set-up runs; the list of animators
    // stays empty.
    if (playback && playback->isARScene) {
        if (engine::VideoPlayer* video = Video()) video->SetLooping(true);
    } else {
        const BottomPanelReferences* panel = playback ? playback->CurrentBottomPanel() : nullptr;
        if (engine::RectTransform* camButtons = panel ? RectOf(panel->camButtons) : nullptr) {
            camButtons->anchoredPosition.y = kCamPanelHiddenY;
            lerpCamPanelTo = glm::vec3(camButtons->anchoredPosition, 0.0f);
        }
        // Gathered once, so animators that appear later are not frozen, resumed or rebound with
        // these.
        for (engine::Animator* animator : engine::FindObjectsOfType<engine::Animator>()) all_Animators_.emplace_back(animator);
        v_Cube_ = SceneObjectNamed("VideoPlayerPlaneFront");
        if (!videoPlayer && v_Cube_) videoPlayer = v_Cube_->GetComponent<engine::VideoPlayerComponent>();
        // Outside AR the repeat comes from this handler, not from the player's looping. It goes
        // through ResumePlay so that the clip, the animators and the button restart together with
        // the video.
        if (engine::VideoPlayer* video = Video())
            video->loopPointReached.Subscribe(*this, [this](engine::VideoPlayer&) { ResumePlay(); });
        camPivotPoint_ = SceneObjectNamed("Camera-horizontalPivot");
        bsc_ = engine::FindObjectOfType<ButtonActiveScript>();
        // The division scales the viewpoints to scene units: (200, 10, 800) becomes (5, 0.25, 20).
        cameraPositions = {glm::vec3(200, 10, 800) / 40.0f,  glm::vec3(-150, 15, 700) / 40.0f,
                           glm::vec3(-250, 5, 900) / 40.0f,  glm::vec3(-200, 300, 600) / 40.0f,
                           glm::vec3(250, 200, 800) / 40.0f, glm::vec3(10, 400, 1000) / 40.0f};
        if (cameraAutomaticMovementAnimationOn) {
            if (bsc_) bsc_->SetButtons(true);
            camDefaultLookAt = (camPivotPoint_ ? camPivotPoint_->transform().position() : glm::vec3(0.0f)) + kLookAtAbovePivot;
            StartIdleWait(kFirstIdleWait);
        } else if (bsc_) {
            bsc_->SetButtons(false);
        }
    }
    // Set after the lookups above, because OnEnable and OnUpdate take it to mean that they are
    // done.
    initialized = true;
    if (engine::VideoPlayer* video = Video()) video->SetSkipOnDrop(true);
}

void JumpAnimation::OnEnable() {
    // Drops whatever an earlier scrub left behind, since a false value here would make ResumePlay
    // return without playing.
    videoWasPlayingBeforeScrubbing = true;
    if (const PlaybackController* playback = playbackController_.get(); playback && playback->videoPlayerHasAlreadyPlayed())
        ResumePlay();
    // The tour's chain breaks if a move ends while this object is inactive, so enabling starts it
    // again. Before OnStart has run this does nothing, and OnStart begins the first wait itself.
    if (initialized && cameraAutomaticMovementAnimationOn) StartIdleWait(kIdleRest);
}

void JumpAnimation::OnDisable() { Pause(); }

void JumpAnimation::OnApplicationPause(bool paused) {
    isPaused = paused;
    if (paused) Pause();
    else ResumePlay();
}

void JumpAnimation::OnUpdate() {
    PlaybackController* playback = playbackController_.get();
    if (!initialized || (playback && playback->isARScene)) return;
    engine::VideoPlayer* video = Video();
    if (video) {
        // Placed before the drag and pause checks, so the label keeps following the clock while
        // the sliders stand still.
        timerTextFormatted = FormatTime(video->ClockTime());
        const BottomPanelReferences* panel = playback ? playback->CurrentBottomPanel() : nullptr;
        if (engine::Text* label = panel ? panel->labelTime.get() : nullptr) label->text = timerTextFormatted;
    }
    // During a drag the slider belongs to the user; writing the video's progress to it would pull
    // it from under the pointer. The clip is held stopped for as long as the drag lasts.
    if (isDragging_) {
        if (playback) playback->SetLoadedInAnimPlaying(false);
        return;
    }
    // The zero-length check protects the division below. At 30 seconds of 120 the sliders get
    // 0.25.
    if (!video || isPaused || !video->IsPlaying() || video->Length() == 0.0) return;
    const float progress = static_cast<float>(video->Time()) / static_cast<float>(video->Length());
    for (const engine::Ref<engine::Slider>& slider : sliders)
        if (slider) slider->SetValue(progress);
}

void JumpAnimation::SetAnimatorSpeed(float speed) const {
    for (const engine::Ref<engine::Animator>& animator : all_Animators_)
        if (animator) animator->speed = speed;
}

// Leaves videoWasPlayingBeforeScrubbing alone, so pausing does not by itself block a later
// ResumePlay.
void JumpAnimation::Pause() {
    if (PlaybackController* playback = playbackController_.get()) playback->SetLoadedInAnimPlaying(false);
    if (ButtonStateHandler* button = buttonStateHandler.get()) button->ShowStoppedState();
    if (engine::VideoPlayer* video = Video()) video->Pause();
    isPaused = true;
    SetAnimatorSpeed(0.0f);
}

void JumpAnimation::ResumePlay() {
    // May be called before OnStart has stored the controller, so it is looked up here too.
    if (!playbackController_) playbackController_ = PlaybackController::instance();
    PlaybackController* playback = playbackController_.get();
    if (playback && playback->isARScene) return;
    // Comes before the refusal below, so scrubbing a stopped video still ends the drag, unless the
    // mouse button is held.
    if (!engine::Input::GetMouseButtonDown(0) && !engine::Input::GetMouseButton(0)) isDragging_ = false;
    if (!videoWasPlayingBeforeScrubbing) return;
    if (ButtonStateHandler* button = buttonStateHandler.get()) button->ShowPlayingState();
    isDragging_ = false;
    isPaused = false;
    // The video must start before the clip: SetLoadedInAnimPlaying(true) plays the clip only when
    // it finds the video playing, and stops it otherwise.
    if (engine::VideoPlayer* video = Video()) video->Play();
    if (playback) playback->SetLoadedInAnimPlaying(true);
    SetAnimatorSpeed(1.0f);
}

// The argument is a fraction from 0 to 1 despite its name: 0.5 of 300 frames gives a target of
// 150.
void JumpAnimation::GoToFrame(float percent) {
    engine::VideoPlayer* video = Video();
    if (!video) return;
    video->Pause();
    const auto frameCount = static_cast<std::int64_t>(video->FrameCount());
    const auto n = static_cast<float>(static_cast<double>(video->FrameCount()));
    const auto target = static_cast<std::int64_t>(n * percent);
    // For a target of 150, a drag seeks to 152 and a plain jump to 149, both followed by one step
    // forward. A target of 0 without a drag would give -1, which is raised to 0.
    video->SetFrame(isDragging_ ? std::clamp<std::int64_t>(target + 2, 0, frameCount) : std::max<std::int64_t>(target - 1, 0));
    video->StepForward();
}

void JumpAnimation::PauseGoToFrame(float percent) {
    // Must be set before GoToFrame, which picks its seek offset by this flag. It stays set until
    // ResumePlay or SetIsDragging clears it.
    isDragging_ = true;
    if (engine::VideoPlayer* video = Video()) video->Pause();
    GoToFrame(percent);
}

void JumpAnimation::SetVideoPlayerTime(double target) {
    // Compares with the last requested time, not with the video's current position.
    if (target == previousValue) return;
    if (engine::VideoPlayer* video = Video()) video->SetTime(target);
    previousValue = target;
}

void JumpAnimation::ResetAnimations() {
    for (const engine::Ref<engine::Animator>& animator : all_Animators_)
        if (animator) animator->Rebind();
}

double JumpAnimation::Duration() const {
    const engine::VideoPlayer* video = Video();
    // 300 frames at 30 per second give 10 seconds; without a player the duration is 0.
    return video ? static_cast<double>(video->FrameCount()) / video->FrameRate() : 0.0;
}

// ---- The idle tour ----

void JumpAnimation::StartIdleWait(float seconds) {
    // Stopping the earlier wait keeps a single one pending. Two would start competing camera
    // moves.
    StopRoutine(idleWait_);
    idleWait_ = StartRoutine(IdleWait(seconds));
}

engine::Routine JumpAnimation::IdleWait(float seconds) {
    co_await engine::WaitSeconds{seconds};
    // The routine is about to end, so the handle is cleared before RunIdleAnimation can lead to
    // another wait. The flag is read again below because the mode may have changed during the
    // wait.
    idleWait_ = {};
    if (cameraAutomaticMovementAnimationOn) RunIdleAnimation();
}

void JumpAnimation::RunIdleAnimation() {
    std::uniform_int_distribution<int> pick(0, static_cast<int>(cameraPositions.size()) - 1);
    // The bounds are inclusive, so six viewpoints give 0 to 5. currentPosition starts at -2, which
    // matches none of them, so the first draw stands; later draws repeat until the viewpoint
    // differs from the present one.
    int index = pick(random_);
    while (index == currentPosition) index = pick(random_);
    nextPosition = currentPosition = index;
    engine::SceneObject* camera = mainCamera.get();
    if (!camera) return;
    // An earlier move or reset still running on the camera would write its position at the same
    // time.
    engine::Tweener::Kill(*camera);
    engine::Tweener::Move(camera->transform(), cameraPositions[static_cast<std::size_t>(index)], CamAnimationDuration)
        .SetEase(engine::Ease::InOutCubic)
        .SetOnUpdate([this] { LookAtDefault(); })
        .SetOnComplete([this] {
            // An inactive object gets no new wait here; OnEnable picks the tour up again.
            if (sceneObject().activeInHierarchy() && cameraAutomaticMovementAnimationOn) StartIdleWait(kIdleRest);
        });
}

void JumpAnimation::LookAtDefault() const {
    engine::SceneObject* camera = mainCamera.get();
    if (!camera) return;
    engine::Transform& transform = camera->transform();
    const glm::vec3 direction = camDefaultLookAt - transform.position();
    // Normalizing a zero vector would give NaN, so a camera exactly at the look-at point keeps its
    // rotation.
    if (glm::length(direction) > 0.0f)
        transform.SetRotation(glm::quatLookAtLH(glm::normalize(direction), glm::vec3(0.0f, 1.0f, 0.0f)));
}

void JumpAnimation::SetCameraMovementMode(bool targetCameraMovementMode) {
    const bool manual = !targetCameraMovementMode;
    // Both pending routines go first. A leftover wait could start a tour move in manual mode, and
    // a leftover shutdown could switch off a tour that has just been started.
    StopRoutine(idleWait_);
    StopRoutine(disableAutoCamAnimForGood_);
    if (PlaybackController* playback = playbackController_.get()) playback->OnCameraMovementModeChanged(manual);
    if (manual) cameraAutomaticMovementAnimationOn = false;
    engine::Log::Info(std::string("SetCameraMovementMode(),manual: ") + (manual ? "True" : "False"));
    ShowModeLabels();
    if (manual) {
        if (engine::SceneObject* camera = mainCamera.get()) {
            engine::Tweener::Kill(*camera);
            // The look-at update is attached to both tweens, so the camera stays aimed at
            // camDefaultLookAt on its way to the manual position.
            engine::Tweener::RotateLocal(camera->transform(), kManualCameraAngles, kManualResetTime)
                .SetEase(engine::Ease::InOutCubic)
                .SetOnUpdate([this] { LookAtDefault(); });
            engine::Tweener::MoveLocal(camera->transform(), kManualCameraPosition, kManualResetTime)
                .SetEase(engine::Ease::InOutCubic)
                .SetOnUpdate([this] { LookAtDefault(); })
                .SetOnComplete([this] { CompletedCamReset(); });
        }
    } else {
        cameraAutomaticMovementAnimationOn = true;
        // Read again at each switch, since the pivot may have moved since start-up.
        camDefaultLookAt = (camPivotPoint_ ? camPivotPoint_->transform().position() : glm::vec3(0.0f)) + kLookAtAbovePivot;
        RunIdleAnimation();
    }
    // This toggles rather than closes, so choosing a mode while the panel is open hides it.
    ChangeCameraPanelVisibility();
}

void JumpAnimation::ShowModeLabels() const {
    const PlaybackController* playback = playbackController_.get();
    const BottomPanelReferences* panel = playback ? playback->CurrentBottomPanel() : nullptr;
    if (!panel) return;
    if (panel->labelAnim) panel->labelAnim->SetActive(cameraAutomaticMovementAnimationOn);
    if (panel->labelManu) panel->labelManu->SetActive(!cameraAutomaticMovementAnimationOn);
}

void JumpAnimation::CompletedCamReset() {
    cameraAutomaticMovementAnimationOn = false;
    if (engine::SceneObject* camera = mainCamera.get()) engine::Tweener::Kill(*camera);
    StopRoutine(disableAutoCamAnimForGood_);
    // The shutdown is repeated one frame later to catch a camera tween that other code starts in
    // the same frame as this callback.
    disableAutoCamAnimForGood_ = StartRoutine(DisableAutoCamAnimForGood());
}

engine::Routine JumpAnimation::DisableAutoCamAnimForGood() {
    co_await engine::NextFrame{};
    cameraAutomaticMovementAnimationOn = false;
    if (engine::SceneObject* camera = mainCamera.get()) engine::Tweener::Kill(*camera);
    disableAutoCamAnimForGood_ = {};
}

// ---- The camera buttons' panel ----

float JumpAnimation::camButtonsTargetY() const {
    if (!camPanelVisible) return kCamPanelAway;
    const PlaybackController* playback = playbackController_.get();
    const BottomPanelReferences* panel = playback ? playback->CurrentBottomPanel() : nullptr;
    const engine::RectTransform* button = panel ? RectOf(panel->buttonCameraSettings) : nullptr;
    // With the button's pivot at 40 units the panel goes to 150. Without a button the height is
    // measured from 0.
    return (button ? PivotHeight(*button) : 0.0f) + kCamPanelAboveButton;
}

engine::RectTransform* JumpAnimation::CamButtons() const {
    const PlaybackController* playback = playbackController_.get();
    const BottomPanelReferences* panel = playback ? playback->CurrentBottomPanel() : nullptr;
    return panel ? RectOf(panel->camButtons) : nullptr;
}

void JumpAnimation::ChangeCameraPanelVisibility() {
    // Flipped before the target is computed, because camButtonsTargetY reads it. It flips even
    // when there is no panel to move.
    camPanelVisible = !camPanelVisible;
    engine::RectTransform* camButtons = CamButtons();
    if (!camButtons) return;
    lerpCamPanelTo = glm::vec3(camButtons->anchoredPosition.x, camButtonsTargetY(), 0.0f);
    engine::Tweener::AnchoredMove(*camButtons, glm::vec2(lerpCamPanelTo), kCamPanelMoveTime).SetEase(engine::Ease::InOutCubic);
}

void JumpAnimation::UpdateUILayoutForScreenOrientation() {
    engine::RectTransform* camButtons = CamButtons();
    if (!camButtons) return;
    // A move still under way would carry the panel back to where the old layout wanted it.
    engine::Tweener::Kill(*camButtons);
    lerpCamPanelTo = glm::vec3(camButtons->anchoredPosition.x, camButtonsTargetY(), 0.0f);
    // Written directly without a tween, so the panel does not slide across the screen after a
    // rotation.
    camButtons->anchoredPosition = glm::vec2(lerpCamPanelTo);
}

}  // namespace quorrix
