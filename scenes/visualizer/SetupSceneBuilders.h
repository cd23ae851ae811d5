#pragma once

#include "engine/scene/Scene.h"
#include "viewer/studio/EnvironmentManager.h"
#include "viewer/visualizer/VideoController.h"
#include "viewer/visualizer/VisualizerCamera.h"
#include "viewer/visualizer/VisualizerController.h"

namespace quorrix {

// One builder per setup scene. Lightweight, studio and AR show the scan on the characters beside its framed
// video; on the premises the AI player drives the characters; VR shows the stage and the catalogue at rest.
void BuildLightweightScene(engine::Scene& scene, VisualizerController& hub);
void BuildStudioSetupScene(engine::Scene& scene, VisualizerController& hub);
void BuildARSetupScene(engine::Scene& scene, VisualizerController& hub);
void BuildOnPremSetupScene(engine::Scene& scene, VisualizerController& hub);
void BuildVRSetupScene(engine::Scene& scene, VisualizerController& hub);

// What every setup stands on: the camera rig with its tour, the light, and the content (turned to face the
// camera) with its environment.
struct SetupStage {
    VisualizerCamera& camera;
    engine::Transform& content;
    EnvironmentManager& environment;
};
SetupStage BuildSetupStage(VisualizerController& hub);

// The content the three share: camera rig, light, floor, characters, framed video, the controllers and
// the panels.
void BuildSetupContent(VisualizerController& hub);
// The bottom panel with the video's transport, the settings panel and the back button.
void BuildSetupPanels(VisualizerController& hub, VideoController& video);

}  // namespace quorrix
