#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"
#include "viewer/visualizer/VisualizerController.h"

namespace quorrix {

// The AR button: switches between the AR and the lightweight setup.
class ARView : public engine::Behaviour {
public:
    engine::Ref<VisualizerController> visualizerController;

    void OpenARScene() {
        VisualizerController* hub = visualizerController.get();
        if (!hub) return;
        const VisualizerSetup next =
            hub->LoadedSetup() == VisualizerSetup::AR ? VisualizerSetup::Lightweight : VisualizerSetup::AR;
        hub->LoadVisualizerAsync(next, engine::LoadSceneMode::Additive);
    }
};

}  // namespace quorrix
