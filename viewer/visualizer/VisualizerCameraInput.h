#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/EventHandlers.h"
#include "viewer/visualizer/VisualizerCamera.h"
#include "viewer/visualizer/VisualizerController.h"

namespace quorrix {

// On the picture that shows the camera's render: touches move the camera only while the pointer is over it.
class VisualizerCameraInput : public engine::Behaviour,
                              public engine::IPointerEnterHandler,
                              public engine::IPointerExitHandler {
public:
    engine::Ref<VisualizerController> visualizerController;
    engine::Ref<VisualizerCamera> visualizerCamera;
    bool IsRenderingVisualizer = false;  // the picture shows the camera's render now

    void OnPointerEnter(engine::PointerEventData&) override { SetInput(true); }
    void OnPointerExit(engine::PointerEventData&) override { SetInput(false); }

private:
    void SetInput(bool enabled);

    bool waitingForLoad_ = false;
};

}  // namespace quorrix
