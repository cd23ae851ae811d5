#pragma once

#include <memory>

#include "common/DebugLevel.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"
#include "motion/retarget/AssetLoaderExtended.h"
#include "motion/retarget/LiveHumanoidReTargetingMultipleTargets.h"
#include "viewer/visualizer/VideoController.h"
#include "viewer/visualizer/VisualizerController.h"

namespace quorrix {

// Loads the scan's cached animation file as the retargeter's source and keeps its clip at the video's
// time, so the characters move in step with the video. In the on-premises setup it starts the AI player instead.
class AnimationController : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<VisualizerController> visualizer;
    engine::Ref<LiveHumanoidReTargetingMultipleTargets> retargeting;
    engine::Ref<VideoController> videoController;
    DebugLevel debugLevel = DebugLevel::DevelopmentBuild;

    void LoadAnimation(VisualizerSetup setup, const VisualizerController::Scan& scan);
    void SetSetup(VisualizerSetup setup);
    void LoadAnimation(const VisualizerController::Scan& scan);
    void StartPlayback(engine::VideoPlayer& player);
    void SetAnimationTime(const engine::VideoPlayer& player);

    engine::SceneObject* loadedObject() const { return loadedObject_.get(); }
    engine::Animation* loadedAnimation() const { return loadedAnimation_.get(); }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::AnimationState* LoadedState() const;

    AssetLoaderExtended loader_;
    std::shared_ptr<engine::AnimationClip> loadedClip_;
    engine::Ref<engine::SceneObject> loadedObject_;
    engine::Ref<engine::Animation> loadedAnimation_;
    bool followingVideo_ = false;
    bool startAttached_ = false;
    int loadedSubscription_ = 0;
    int setupSubscription_ = 0;
    int sceneSubscription_ = 0;
};

}  // namespace quorrix
