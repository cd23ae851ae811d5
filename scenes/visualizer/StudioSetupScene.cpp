/*
 * Builds the studio setup entirely from the content shared between setups.
 */
#include "scenes/visualizer/SetupSceneBuilders.h"

namespace quorrix {

void BuildStudioSetupScene(engine::Scene&, VisualizerController& hub) { BuildSetupContent(hub); }

}  // namespace quorrix
