#pragma once

#include <memory>

#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/video/VideoFrameTexture.h"

namespace engine {
class AudioSource;
class Button;
class CanvasGroup;
class RawImage;
class Slider;
class VideoPlayerComponent;
}  // namespace engine

namespace quorrix {

// The parts of one tutorial video.
struct VideoPlayerInfo {
    engine::Ref<engine::VideoPlayerComponent> videoPlayer;
    engine::Ref<engine::Button> playBtn, pauseBtn;
    engine::Ref<engine::RawImage> rawImg;
    engine::Ref<engine::SceneObject> initialImg;
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::CanvasGroup> controls;
};

// The tutorials page: two videos, each with its poster until it plays, play and pause buttons, a progress
// slider that also sets where playback starts, and a controls overlay that hides itself a second after
// playback starts and comes back with a tap on the picture. One video plays at a time.
class TutorialsModuleMobile : public engine::Behaviour {
public:
    static inline engine::Ref<TutorialsModuleMobile> instance;

    // Set in the scene, one set per video.
    engine::Ref<engine::VideoPlayerComponent> videoPlayer_1, videoPlayer_2;
    engine::Ref<engine::RawImage> rawImage_video1, rawImage_video2;
    engine::Ref<engine::SceneObject> initialImg1, initialImg2;
    engine::Ref<engine::Button> playBtn_video1, playBtn_video2, pauseBtn_video1, pauseBtn_video2;
    engine::Ref<engine::Button> videoArea1, videoArea2;
    engine::Ref<engine::Slider> slider_video1, slider_video2;
    engine::Ref<engine::CanvasGroup> controls_video1, controls_video2;

    bool controlsOn_video1 = true, controlsOn_video2 = true;
    bool isPlaying_video1 = false, isPlaying_video2 = false;

    TutorialsModuleMobile();
    ~TutorialsModuleMobile() override;

    void PlayVideo(int video);
    void PauseVideo(int video);
    void ResetVideo1() { ResetVideo(1); }
    void ResetVideo2() { ResetVideo(2); }
    // Both back to their posters; the side menu calls this whenever it hides its screens.
    void ResetVideos();
    void ShowControls(int video);
    void HideControls(int video);
    // Hides that overlay and counts it as hidden.
    void HideControls1();
    void HideControls2();
    // A tap on the picture of video 1 or 2.
    void HandleControls_video1() { HandleTap(1); }
    void HandleControls_video2() { HandleTap(2); }
    // The video's own request: the overlay shows, or with forceOff hides while it plays.
    void HandleControls(int video, bool forceOff);

    VideoPlayerInfo& Video(int video) { return video == 1 ? vid1_ : vid2_; }
    bool& IsPlaying(int video) { return video == 1 ? isPlaying_video1 : isPlaying_video2; }
    bool& ControlsOn(int video) { return video == 1 ? controlsOn_video1 : controlsOn_video2; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void ResetVideo(int video);
    void HandleTap(int video);
    engine::Routine PlayVideoCoroutine(int video);
    engine::Routine HideControlsLater(int video);
    void CancelHideControls();
    void ReleaseSounds();

    VideoPlayerInfo vid1_, vid2_;
    engine::VideoFrameTexture picture1_, picture2_;
    std::unique_ptr<engine::AudioSource> sound1_, sound2_;
    engine::RoutineHandle hide1_, hide2_;
};

}  // namespace quorrix
