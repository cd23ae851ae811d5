#include "scenes/viewer/SceneBuilders.h"

namespace quorrix {

// Nothing to show until the host names a scan.
void BuildHostedWaitingScene(engine::Scene&) {}

}  // namespace quorrix
