/*
 * Builds the AR setup scene from the common setup content.
 */
#include "scenes/visualizer/SetupSceneBuilders.h"

namespace quorrix {

void BuildARSetupScene(engine::Scene&, VisualizerController& hub) { BuildSetupContent(hub); }

}  // namespace quorrix
