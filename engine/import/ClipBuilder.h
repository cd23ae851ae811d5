#pragma once

#include <memory>

#include <assimp/scene.h>

#include "engine/anim/AnimationClip.h"
#include "engine/import/FoldedNodeTree.h"

namespace engine {

// An Assimp animation as a clip on the folded nodes: channels of pivot helpers are evaluated with the rest
// of their chain and become the real node's curves. Times in seconds, left-handed.
std::shared_ptr<AnimationClip> BuildClip(const aiAnimation& animation, const FoldedNodeTree& tree, int index);

}  // namespace engine
