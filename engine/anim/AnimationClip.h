#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimationWrapMode.h"
#include "engine/anim/NodeCurves.h"

namespace engine {

class Transform;

// Per-node curves over a length of time. Legacy clips play on an Animation component, the others on an
// Animator.
class AnimationClip {
public:
    std::string name;
    float length = 0.0f;      // seconds
    float frameRate = 30.0f;  // keys per second as authored
    AnimationWrapMode wrapMode = AnimationWrapMode::Once;
    bool legacy = false;
    std::vector<NodeCurves> curves;

    // The clip's own time for a playback time: clamped for Once, wrapped for Loop.
    float WrapTime(float time) const { return WrapTime(time, wrapMode); }
    float WrapTime(float time, AnimationWrapMode mode) const;

    // Poses the nodes below `root` at `time` (no wrapping), looking each path up; for one-off samples.
    void SampleAnimation(Transform& root, float time) const;

    // Applies one node's curves at `time`.
    static void Apply(const NodeCurves& curves, Transform& node, float time);
};

}  // namespace engine
