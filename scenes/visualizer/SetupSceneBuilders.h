#pragma once

#include "engine/scene/Scene.h"
#include "viewer/visualizer/VideoController.h"
#include "viewer/visualizer/VisualizerController.h"

namespace quorrix {

// One builder per setup scene; all three show the scan on the characters beside its framed video.
void BuildLightweightScene(engine::Scene& scene, VisualizerController& hub);
void BuildStudioSetupScene(engine::Scene& scene, VisualizerController& hub);
void BuildARSetupScene(engine::Scene& scene, VisualizerController& hub);

// The content the three share: camera rig, light, floor, characters, framed video, the controllers and
// the panels.
void BuildSetupContent(VisualizerController& hub);
// The bottom panel with the video's transport, the settings panel and the back button.
void BuildSetupPanels(VisualizerController& hub, VideoController& video);

}  // namespace quorrix
