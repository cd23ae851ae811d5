/*
 * Turns a playback time into a clip time and writes the curves' values at that time onto nodes.
 * Sampling takes its time as given, so looping callers wrap it first.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"

namespace engine {

float AnimationClip::WrapTime(float time, AnimationWrapMode mode) const {
    if (length <= 0.0f) return 0.0f;
    if (mode == AnimationWrapMode::Loop) {
        // fmod keeps the sign of the time, so a negative result is shifted up: with length 2, -0.5
        // gives 1.5, 5 gives 1 and exactly 2 gives 0, the first pose.
        const float wrapped = std::fmod(time, length);
        return wrapped < 0.0f ? wrapped + length : wrapped;
    }
    return std::clamp(time, 0.0f, length);
}

void AnimationClip::SampleAnimation(Transform& root, float time) const {
    for (const NodeCurves& node : curves) {
        Transform* target = node.path.empty() ? &root : root.Find(node.path);
        if (target) Apply(node, *target, time);
    }
}

void AnimationClip::Apply(const NodeCurves& curves, Transform& node, float time) {
    // A channel without keys must be skipped, because SampleKeys reads the first key unchecked;
    // the node keeps its value there.
    if (!curves.position.empty() && !curves.rotation.empty())
        node.SetLocalPositionAndRotation(SampleKeys(curves.position, time), SampleKeys(curves.rotation, time));
    else if (!curves.position.empty())
        node.SetLocalPosition(SampleKeys(curves.position, time));
    else if (!curves.rotation.empty())
        node.SetLocalRotation(SampleKeys(curves.rotation, time));
    if (!curves.scale.empty()) node.SetLocalScale(SampleKeys(curves.scale, time));
}

}  // namespace engine
