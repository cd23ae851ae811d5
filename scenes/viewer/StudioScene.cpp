#include "scenes/viewer/SceneBuilders.h"
#include "scenes/viewer/ViewerContent.h"

namespace quorrix {

void BuildStudioScene(engine::Scene&) { BuildViewerContent(false); }

}  // namespace quorrix
