#pragma once

#include <array>
#include <random>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "common/SingletonRef.h"
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/video/VideoPlayerComponent.h"
#include "viewer/studio/PlaybackTransport.h"

namespace quorrix {

class ButtonActiveScript;
class ButtonStateHandler;
class PlaybackController;

// The studio's transport and idle camera: pause and resume of the video with the scan clip and the
// animators, scrubbing, the time label and progress sliders; unless the camera is manual, the main camera
// tours six viewpoints, one move every few seconds.
class JumpAnimation : public SingletonRef<JumpAnimation>, public PlaybackTransport {
public:
    static constexpr float kFirstIdleWait = 3.0f;
    static constexpr float kIdleRest = 2.0f;

    // Scene data.
    engine::Ref<ButtonStateHandler> buttonStateHandler;
    std::vector<engine::Ref<engine::Slider>> sliders;
    engine::Ref<engine::VideoPlayerComponent> videoPlayer;  // the one on "VideoPlayerPlaneFront" when empty
    engine::Ref<engine::SceneObject> mainCamera;

    // Playback state.
    bool isPaused = false;
    bool videoWasPlayingBeforeScrubbing = true;
    double previousValue = 0.0;
    std::string timerTextFormatted;
    bool initialized = false;

    // Camera state.
    std::array<glm::vec3, 6> cameraPositions{};
    bool cameraAutomaticMovementAnimationOn = true;
    int currentPosition = -2;
    int nextPosition = 0;
    glm::vec3 camDefaultLookAt{0.0f};
    float CamAnimationDuration = 5.0f;
    bool camPanelVisible = false;
    glm::vec3 lerpCamPanelTo{0.0f};

    // The cached one, else the first found among the loaded scenes.
    static JumpAnimation* instance();

    void Pause();
    void ResumePlay() override;
    void GoToFrame(float percent);
    void PauseGoToFrame(float percent);
    void SetVideoPlayerTime(double target);

    bool isDragging() const override { return isDragging_; }
    void SetIsDragging(bool dragging) { isDragging_ = dragging; }
    bool isitDragging() const { return isDragging_; }
    bool isAnimationOn() const { return cameraAutomaticMovementAnimationOn; }
    void SetVideoWasPlayingBeforeScrubbing(bool wasPlaying) override { videoWasPlayingBeforeScrubbing = wasPlaying; }

    // true: the automatic tour; false: manual.
    void SetCameraMovementMode(bool targetCameraMovementMode);
    void ChangeCameraPanelVisibility();
    // Puts the camera buttons' panel at once where it belongs for the current layout.
    void UpdateUILayoutForScreenOrientation();
    float camButtonsTargetY() const;

    void ResetAnimations();
    // Frame count over frame rate, in seconds.
    double Duration() const;

    // "{0:D2}:{1:D2}:{2:D2}" of a clock time's minutes, seconds and hundredths (the hours are not shown).
    static std::string FormatTime(double seconds);

protected:
    // Takes the place of the base's registration: the instance is found by searching the loaded scenes.
    void OnCreate() override {}
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnApplicationPause(bool paused) override;

private:
    engine::VideoPlayer* Video() const;
    void SetAnimatorSpeed(float speed) const;
    void StartIdleWait(float seconds);
    engine::Routine IdleWait(float seconds);
    void RunIdleAnimation();
    void LookAtDefault() const;
    void CompletedCamReset();
    engine::Routine DisableAutoCamAnimForGood();
    void ShowModeLabels() const;
    engine::RectTransform* CamButtons() const;

    bool isDragging_ = false;
    engine::Ref<PlaybackController> playbackController_;
    std::vector<engine::Ref<engine::Animator>> all_Animators_;
    engine::Ref<engine::SceneObject> v_Cube_;
    engine::Ref<engine::SceneObject> camPivotPoint_;
    engine::Ref<ButtonActiveScript> bsc_;
    engine::RoutineHandle idleWait_;
    engine::RoutineHandle disableAutoCamAnimForGood_;
    std::mt19937 random_{std::random_device{}()};
    static inline engine::Ref<JumpAnimation> instance_;
};

}  // namespace quorrix
