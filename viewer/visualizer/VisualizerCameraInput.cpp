/*
 * Switches the rig's InputEnabled as the pointer enters and leaves the picture, and looks up the
 * camera when no reference is set, at once or after the hub reports its load.
 */
#include "viewer/visualizer/VisualizerCameraInput.h"

#include "engine/scene/SceneManager.h"

namespace quorrix {

void VisualizerCameraInput::SetInput(bool enabled) {
    VisualizerController* hub = visualizerController.get();
    if (hub && !hub->IsLoaded()) {
        // One pending subscription is enough; without this check each pointer move in or out would
        // add another.
        if (waitingForLoad_) return;
        waitingForLoad_ = true;
        // The camera comes with the setup's scene.
        hub->OnLoadedVisualizer.Subscribe(*this, [this](VisualizerSetup, const VisualizerController::Scan&) {
            waitingForLoad_ = false;
            if (!visualizerCamera) visualizerCamera = engine::FindObjectOfType<VisualizerCamera>();
        });
    } else if (!visualizerCamera) {
        visualizerCamera = engine::FindObjectOfType<VisualizerCamera>();
    }
    if (IsRenderingVisualizer && visualizerCamera) visualizerCamera->InputEnabled = enabled;
}

}  // namespace quorrix
