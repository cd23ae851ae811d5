#include "scenes/SceneBuilders.h"

namespace quorrix {

void BuildARViewScene(engine::Scene&) {}

}  // namespace quorrix
