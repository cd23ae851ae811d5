#include "scenes/viewer/SceneBuilders.h"
#include "scenes/viewer/ViewerContent.h"

namespace quorrix {

void BuildARViewScene(engine::Scene&) { BuildViewerContent(true); }

}  // namespace quorrix
