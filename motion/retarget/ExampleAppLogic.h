#pragma once

#include <memory>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Toggle.h"
#include "motion/retarget/AnimationPlayback.h"
#include "motion/retarget/LiveHumanoidReTargetingMultipleTargets.h"

namespace quorrix {

// The demonstration scene's controls: clip cycling, start and stop, root motion and source visibility.
class ExampleAppLogic : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<AnimationPlayback> animationPlayback;
    engine::Ref<LiveHumanoidReTargetingMultipleTargets> liveHumanoidReTargeting;
    std::vector<engine::Ref<engine::SceneObject>> humanoidOutputModels;
    std::vector<std::shared_ptr<engine::AnimationClip>> animationClips;
    engine::Ref<engine::Toggle> rmToggle;
    engine::Ref<engine::Toggle> rmCompensationToggle;
    engine::Ref<engine::Toggle> sourceVisibilityToggle;
    int nextOutputModel = 0;
    int nextAnimClipIndex = 0;

    // Plays the next clip in turn; with no clips nothing happens.
    void NextAnimationClip();
    void StartPlayback();
    void StopPlayback();
    void SetRootMotion();
    void SetSourcCharactersVisible();

protected:
    void OnStart() override;
};

}  // namespace quorrix
