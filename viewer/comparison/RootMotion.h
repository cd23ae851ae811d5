#pragma once

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/scene/Transform.h"

namespace quorrix::VisualiationTool {

// A copy of `clip` in which the hips' travel across the floor moves the animated root instead: the hips keep
// their height and turns but stay above the spot they have in the pose the skeleton is in now, so an
// animator's root-motion switch decides whether the character travels. `root` is the clip's animated root
// with `hips` below it, in its rest pose; a clip that already moves the root, or never moves the hips, comes
// back unchanged.
std::shared_ptr<engine::AnimationClip> ExtractRootMotion(const engine::AnimationClip& clip, engine::Transform& root,
                                                         engine::Transform& hips);

}  // namespace quorrix::VisualiationTool
