/*
 * Declares the panel as a set of scene references plus a little state of its own. The public
 * methods are entry points for interface events and for the callbacks made in OnCreate, and the
 * scan itself stays with the hub. The code tests references before use, so a layout may leave
 * controls unassigned.
 */
#pragma once

#include <glm/vec4.hpp>

#include "api/QuorrixAPIRouter.h"
#include "common/DebugLevel.h"
#include "engine/core/Object.h"
#include "engine/os/Screen.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "overlays/CanvasGroupSlider.h"
#include "viewer/visualizer/VideoController.h"
#include "viewer/visualizer/VisualizerController.h"

namespace quorrix {

// The lightweight viewer's bottom panel: the scan's title, owner and counts, the like button, the video
// transport (play, pause, seek slider, elapsed time), the fullscreen switch and the scan's warnings.
class VisualizerBottomPanel : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<QuorrixAPIRouter> quorrixAPI;
    // Source of the current scan; without a hub OnCreate subscribes to nothing.
    engine::Ref<VisualizerController> visualizer;
    engine::Ref<engine::Text> labelTime;
    engine::Ref<engine::Text> labelUsername;
    engine::Ref<engine::Text> labelScanTitle;
    engine::Ref<engine::Text> labelViews;
    engine::Ref<engine::Text> labelLikes;
    // Slides together with the playback group below; its state also picks the fullscreen icon
    // outside landscape.
    engine::Ref<CanvasGroupSlider> staticGroupSlider;
    engine::Ref<CanvasGroupSlider> playbackControlGroupSlider;
    engine::Ref<engine::SceneObject> warningEstimated;
    engine::Ref<engine::SceneObject> warningMultiplePeople;
    engine::Ref<engine::UiImage> likeImage;
    // Runs as a fraction of the video's length, not in seconds.
    engine::Ref<engine::Slider> videoSlider;
    engine::Ref<engine::Button> playButton;
    engine::Ref<engine::Button> pauseButton;
    engine::Ref<engine::Button> likeButton;
    engine::Ref<engine::Button> shareButton;
    engine::Ref<engine::SceneObject> expandFullscreen;
    engine::Ref<engine::SceneObject> shrinkFullscreen;
    // Red, green, blue and alpha of the like image for a liked scan; white is used otherwise.
    glm::vec4 likeActive{0.93f, 0.27f, 0.38f, 1.0f};
    engine::Ref<VideoController> videoController;
    DebugLevel debugLevel = DebugLevel::DevelopmentBuild;

    void SetSceneInfo(const VisualizerController::Scan& scan);
    void SetPlayback(bool play);
    // For the seek slider's press (true) and release (false).
    void SetSeekingVideo(bool seeking);
    // Takes effect only between press and release of the slider.
    void SeekVideo(float fraction);
    // The fraction is the share of the video already played, as VideoController reports it.
    void UpdateVideoControls(const engine::VideoPlayer& player, float fraction);
    void ToggleLike();
    void ToggleFullscreen();
    void FullscreenOrientation(engine::ScreenOrientation orientation);
    void Alert();

    // Seconds as "hh:mm:ss".
    static std::string TimeText(double seconds);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    // True slides both groups in, false slides them out.
    void SlideGroups(bool in);
    bool AnyGroupShown() const;

    // True while the seek slider is held; it lets slider changes move the video.
    bool seeking_ = false;
    bool subscribed_ = false;
    // These ids are handed back in OnDestroy to end the subscriptions, and mean something only
    // while subscribed_ is true.
    int sceneSubscription_ = 0;
    int progressSubscription_ = 0;
    int orientationSubscription_ = 0;
};

}  // namespace quorrix
