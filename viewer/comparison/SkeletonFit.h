#pragma once

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Result.h"
#include "engine/scene/Transform.h"

namespace quorrix::VisualiationTool {

// The clip with its node paths made to fit the skeleton below `root`. Exporters name a take's top node after
// the take, so when every path begins with a top node that `root` lacks and `root` has a single top node,
// that first name becomes the skeleton's own. Fails, naming the node, when a path still finds nothing.
engine::Result<std::shared_ptr<engine::AnimationClip>> FitClipToSkeleton(const engine::AnimationClip& clip,
                                                                         const engine::Transform& root);

}  // namespace quorrix::VisualiationTool
