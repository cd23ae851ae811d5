/*
 * Builds the VR setup from the stage and characters, without video or panels.
 */
#include "scenes/visualizer/SetupSceneBuilders.h"

#include "scenes/viewer/ViewerContent.h"

namespace quorrix {

void BuildVRSetupScene(engine::Scene&, VisualizerController& hub) {
    const SetupStage stage = BuildSetupStage(hub);
    // Fixed, as nothing here listens for a scan.
    stage.environment.SetGen3Preset();
    BuildViewerCharacters(stage.content);
}

}  // namespace quorrix
