#pragma once

#include <memory>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Object.h"
#include "engine/scene/Transform.h"

namespace engine {

// A clip's curves resolved to the nodes below one root, so that a frame's sample does no name lookups.
class ClipBinding {
public:
    ClipBinding() = default;
    ClipBinding(std::shared_ptr<const AnimationClip> clip, Transform& root);

    bool BoundTo(const AnimationClip* clip, const Transform& root) const {
        return clip_.get() == clip && root_.get() == &root;
    }

    // Poses every bound node at the clip's own time; the root's curves are left out when `skipRoot`.
    void Apply(float clipTime, bool skipRoot = false) const;
    // The root node's curves, if the clip animates the root itself.
    const NodeCurves* rootCurves() const { return rootCurves_; }

private:
    struct Target {
        const NodeCurves* curves;
        Ref<Transform> node;
    };
    std::shared_ptr<const AnimationClip> clip_;
    Ref<Transform> root_;
    std::vector<Target> targets_;
    const NodeCurves* rootCurves_ = nullptr;
};

}  // namespace engine
