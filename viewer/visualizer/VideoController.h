#pragma once

#include <memory>

#include "common/DebugLevel.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"
#include "engine/video/VideoPlayerComponent.h"
#include "viewer/studio/ResizeVideoContainer.h"
#include "viewer/visualizer/VisualizerController.h"

namespace quorrix {

// Streams the scan's source video into the framed screen, loops it and reports its progress every frame in
// which its time moved. It sits on the object that carries the video player.
class VideoController : public engine::Behaviour {
public:
    engine::Event<engine::VideoPlayer&> OnStartPlayback;
    engine::Event<engine::VideoPlayer&, float> OnVideoProgress;

    // Scene data.
    engine::Ref<VisualizerController> visualizer;
    engine::Ref<ResizeVideoContainer> screen;  // builds the screen and its frame once the video is prepared
    std::shared_ptr<engine::Material> gen2Frame;
    std::shared_ptr<engine::Material> gen3Frame;
    DebugLevel debugLevel = DebugLevel::DevelopmentBuild;

    engine::VideoPlayer* Player() const { return player_ ? &player_->player() : nullptr; }

    // Only an https link is streamed: the link comes from the service and must not name a local file.
    void SetVideoSource(const VisualizerController::Scan& scan);
    void SetRenderObjects(bool on);
    void RestartPlayback();

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void ChooseFrameMaterial();

    engine::Ref<engine::VideoPlayerComponent> player_;
    double lastTime_ = 0.0;
    bool frameChosen_ = false;
    int setSceneSubscription_ = 0;
    int setVideoSubscription_ = 0;
};

}  // namespace quorrix
