/*
 * Builds the viewer content with the flag on, leaving the scene argument unused.
 */
#include "scenes/SceneBuilders.h"
#include "scenes/ViewerContent.h"

namespace quorrix {

void BuildARViewScene(engine::Scene&) { BuildViewerContent(true); }

}  // namespace quorrix
