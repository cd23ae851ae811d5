#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/EventHandlers.h"
#include "viewer/visualizer/VisualizerBottomPanel.h"

namespace quorrix {

// On the seek slider: tells the bottom panel when the slider is pressed and released, so the video pauses
// while it is dragged and plays from the new place on release.
class SeekSliderPress : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    engine::Ref<VisualizerBottomPanel> panel;

    void OnPointerDown(engine::PointerEventData&) override {
        if (panel) panel->SetSeekingVideo(true);
    }
    void OnPointerUp(engine::PointerEventData&) override {
        if (panel) panel->SetSeekingVideo(false);
    }
};

}  // namespace quorrix
