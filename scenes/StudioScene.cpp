/*
 * Builds the same viewer content as BuildARViewScene, with the flag off.
 */
#include "scenes/SceneBuilders.h"
#include "scenes/ViewerContent.h"

namespace quorrix {

void BuildStudioScene(engine::Scene&) { BuildViewerContent(false); }

}  // namespace quorrix
