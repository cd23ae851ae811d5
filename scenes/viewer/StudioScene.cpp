/*
 * Builds the studio as the non-AR variant of the shared viewer content.
 */
#include "scenes/viewer/SceneBuilders.h"
#include "scenes/viewer/ViewerContent.h"

namespace quorrix {

void BuildStudioScene(engine::Scene&, std::shared_ptr<QuorrixAPIRouter> router) { BuildViewerContent(false, std::move(router)); }

}  // namespace quorrix
