/*
 * Looks up each curve's node once at construction, then poses those nodes on every Apply. Nodes
 * destroyed later are skipped, and nothing is posed once the root is gone.
 */
#include "engine/anim/ClipBinding.h"

namespace engine {

ClipBinding::ClipBinding(std::shared_ptr<const AnimationClip> clip, Transform& root)
    : clip_(std::move(clip)), root_(&root) {
    if (!clip_) return;
    for (const NodeCurves& curves : clip_->curves) {
        if (curves.path.empty()) {
            // Points into the clip's own vector: clip_ keeps the clip alive, but its curves must
            // not be added or removed while bound.
            rootCurves_ = &curves;
            continue;
        }
        // A path without a node is dropped and not tried again until a new binding is made.
        if (Transform* node = root.Find(curves.path)) targets_.push_back({&curves, node});
    }
}

void ClipBinding::Apply(float clipTime, bool skipRoot) const {
    Transform* root = root_.get();
    if (!root) return;
    if (rootCurves_ && !skipRoot) AnimationClip::Apply(*rootCurves_, *root, clipTime);
    for (const Target& target : targets_)
        if (Transform* node = target.node.get()) AnimationClip::Apply(*target.curves, *node, clipTime);
}

}  // namespace engine
