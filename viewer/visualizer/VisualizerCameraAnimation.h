#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"
#include "viewer/visualizer/CameraPosition.h"
#include "viewer/visualizer/VisualizerCamera.h"
#include "viewer/visualizer/VisualizerController.h"

namespace quorrix {

class VisualizerCameraSettings;

// The camera's tour and glides: in animated mode it glides to a randomly chosen preset view, pauses, and
// glides on; in manual mode the keys 1 and 2 glide to the initial and the back view.
class VisualizerCameraAnimation : public engine::Behaviour {
public:
    engine::Event<float, bool> OnFinishLerp;  // wait seconds, new animation
    engine::Event<> OnModeSetToManual;
    engine::Event<> OnModeSetToAnimated;

    // Scene data.
    float totalLerpTime = 1.0f;
    std::vector<CameraPosition> animationPositions;
    float transitionWaitSeconds = 2.0f;
    engine::Ref<VisualizerController> visualizerController;
    engine::Ref<VisualizerCameraSettings> cameraSettings;

    bool isLerping() const { return isLerping_; }
    int animationPositionIndex() const { return animationPositionIndex_; }
    const CameraPosition& initialPosition() const { return initialPosition_; }
    static CameraPosition BackPosition() { return CameraPosition(0.0f, 180.0f, {0.0f, -1.0f, -5.0f}, 15.0f); }

    void SetModeToAnimated(bool forceUpdate);
    void SetModeToManual();
    void ToggleMode();
    void StopLerping();
    void InitCamera(VisualizerSetup setup);
    // The rig as it stands now.
    CameraPosition Snapshot() const;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    void StartLerp(const CameraPosition& target);
    void RandomCameraPosition(float wait);
    engine::Routine GlideAfter(float wait, int index);
    void SetMode(VisualizerCameraMode mode);
    void ChainTour(bool on);

    engine::Ref<VisualizerCamera> visualizerCamera_;
    int animationPositionIndex_ = 0;
    bool isLerping_ = false;
    double timeStartedLerping_ = 0.0;
    CameraPosition lerpStartPosition_;
    CameraPosition lerpEndPosition_;
    CameraPosition initialPosition_;
    int chainSubscription_ = 0;
    int loadedSubscription_ = 0;
    int toggleSubscription_ = 0;
    engine::RoutineHandle waitRoutine_;
};

}  // namespace quorrix
