#pragma once

#include <vector>

#include "common/DebugLevel.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"
#include "viewer/visualizer/VisualizerController.h"

namespace quorrix {

// Passes the hub's events on to lists that a scene fills, so that scene objects react without code of
// their own.
class VisualizerListener : public engine::Behaviour {
public:
    engine::Ref<VisualizerController> visualizer;

    engine::Event<VisualizerSetup, const VisualizerController::Scan&> onLoadedVisualizer;
    engine::Event<VisualizerSetup> onSetSetup;
    engine::Event<const VisualizerController::Scan&> onSetScan;
    engine::Event<bool> onSetSound;
    engine::Event<bool> onSetVideo;
    engine::Event<VisualizerSetup> onUnloadedVisualizer;
    engine::Event<> onUnloadStart;
    engine::Event<> onLoadStart;
    engine::Event<> onBackButton;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    std::vector<std::function<void()>> unsubscribe_;
};

}  // namespace quorrix
