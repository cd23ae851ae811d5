#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"
#include "viewer/visualizer/VisualizerController.h"

namespace quorrix {

// Makes the hub send its loaded event for a load its screens could not wait for.
class RawVisualizerContainer : public engine::Behaviour {
public:
    engine::Ref<VisualizerController> visualizer;

protected:
    void OnStart() override {
        if (visualizer) visualizer->ForceUpdate();
    }
};

}  // namespace quorrix
