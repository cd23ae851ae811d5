/*
 * Splits the hips' position curve in two: the horizontal part becomes the root's position curve
 * and the rest stays on the hips. Each key is taken from the hips' parent space through the world
 * into the space of the root's parent, split there, and the hips' share is taken back the same
 * way. The work is done on a copy, so the caller's clip keeps its curves.
 */
#include "viewer/comparison/RootMotion.h"

#include <algorithm>
#include <string>

#include "engine/scene/SceneObject.h"

namespace quorrix::VisualiationTool {

namespace {

// Builds the path from the node upwards, leaving out the root's own name: Hips under Armature
// under the root gives "Armature/Hips". The root itself gives an empty path.
std::string PathBelow(const engine::Transform& root, const engine::Transform& node) {
    std::string path;
    for (const engine::Transform* at = &node; at && at != &root; at = at->parent())
        path = path.empty() ? at->sceneObject().name() : at->sceneObject().name() + "/" + path;
    return path;
}

}  // namespace

std::shared_ptr<engine::AnimationClip> ExtractRootMotion(const engine::AnimationClip& clip, engine::Transform& root,
                                                         engine::Transform& hips) {
    auto extracted = std::make_shared<engine::AnimationClip>(clip);
    const std::string hipsPath = PathBelow(root, hips);
    const auto curvesOf = [&](const std::string& path) {
        return std::find_if(extracted->curves.begin(), extracted->curves.end(),
                            [&](const engine::NodeCurves& curves) { return curves.path == path; });
    };
    const auto rootCurves = curvesOf("");
    const auto hipsCurves = curvesOf(hipsPath);
    // The order matters: each iterator is compared with end() before it is dereferenced.
    if (hips.parent() == nullptr || hipsPath.empty() || hipsCurves == extracted->curves.end() ||
        hipsCurves->position.empty() || (rootCurves != extracted->curves.end() && !rootCurves->position.empty()))
        return extracted;

    // Travel is measured in the root's parent space, where the root's own movement happens.
    const engine::Transform* space = root.parent();
    const auto toSpace = [&](glm::vec3 world) { return space ? space->InverseTransformPoint(world) : world; };
    const auto fromSpace = [&](glm::vec3 point) { return space ? space->TransformPoint(point) : point; };
    const engine::Transform& hipsParent = *hips.parent();
    // Read from the current pose, so the skeleton must stand in its rest pose when this runs.
    const glm::vec3 rest = toSpace(hips.position());
    const glm::quat toRootLocal = glm::inverse(root.localRotation());

    engine::NodeCurves travel;
    travel.path = "";
    for (auto& key : hipsCurves->position) {
        const glm::vec3 at = toSpace(hipsParent.TransformPoint(key.value));
        // With rest at x 1 and a key at x 4, same z, across is (3, 0, 0): the root takes the 3 and
        // the hips return to x 1. The zero in y leaves height on the hips.
        const glm::vec3 across(at.x - rest.x, 0.0f, at.z - rest.z);
        travel.position.push_back({key.time, root.localPosition() + toRootLocal * across});
        key.value = hipsParent.InverseTransformPoint(fromSpace(at - across));
    }
    // push_back may reallocate and invalidate hipsCurves, so the new curve is added only after the
    // loop has finished with it.
    if (rootCurves != extracted->curves.end())
        rootCurves->position = std::move(travel.position);
    else
        extracted->curves.push_back(std::move(travel));
    return extracted;
}

}  // namespace quorrix::VisualiationTool
