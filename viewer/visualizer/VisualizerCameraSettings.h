#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "viewer/visualizer/VisualizerController.h"

namespace quorrix {

class VisualizerCameraAnimation;

// The camera mode button: its flags show the mode, and in the lightweight setup a short instruction shows
// for a while after the setup loads.
class VisualizerCameraSettings : public engine::Behaviour {
public:
    engine::Event<> OnToggleCameraModeClick;

    // Scene data.
    engine::Ref<VisualizerController> visualizerController;
    float totalAnimationTime = 3.0f;
    engine::Ref<engine::SceneObject> manualInstructionsAnimation;
    engine::Ref<engine::SceneObject> manualFlag;
    engine::Ref<engine::SceneObject> animatedFlag;
    engine::Ref<VisualizerCameraAnimation> cameraAnimation;

    void ToggleCameraMode() { OnToggleCameraModeClick.Invoke(); }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void Loaded(VisualizerSetup setup);
    engine::Routine ShowInstructions();
    void ShowFlag(bool manual);

    int loadedSubscription_ = 0;
    int manualSubscription_ = 0;
    int animatedSubscription_ = 0;
};

}  // namespace quorrix
