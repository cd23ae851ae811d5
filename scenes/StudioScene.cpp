#include "scenes/SceneBuilders.h"

namespace quorrix {

void BuildStudioScene(engine::Scene&) {}

}  // namespace quorrix
