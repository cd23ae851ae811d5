#include "scenes/viewer/SceneBuilders.h"
#include "scenes/viewer/ViewerContent.h"

namespace quorrix {

void BuildARViewScene(engine::Scene&, std::shared_ptr<QuorrixAPIRouter> router) { BuildViewerContent(true, std::move(router)); }

}  // namespace quorrix
