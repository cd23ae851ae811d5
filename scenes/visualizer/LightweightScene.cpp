/*
 * Builds the lightweight setup scene from the common setup content.
 */
#include "scenes/visualizer/SetupSceneBuilders.h"

namespace quorrix {

void BuildLightweightScene(engine::Scene&, VisualizerController& hub) { BuildSetupContent(hub); }

}  // namespace quorrix
