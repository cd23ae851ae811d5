/*
 * Works on a copy of the clip in two passes: the first may swap the leading name of the node
 * paths, the second looks up each non-empty path below the root and fails on the first miss.
 * Checking last means a renamed clip must match the whole skeleton too.
 */
#include "viewer/comparison/SkeletonFit.h"

#include <algorithm>
#include <string>

#include "engine/scene/SceneObject.h"

namespace quorrix::VisualiationTool {

namespace {

std::string FirstName(const std::string& path) {
    return path.substr(0, path.find('/'));
}

}  // namespace

engine::Result<std::shared_ptr<engine::AnimationClip>> FitClipToSkeleton(const engine::AnimationClip& clip,
                                                                         const engine::Transform& root) {
    auto fitted = std::make_shared<engine::AnimationClip>(clip);
    auto& curves = fitted->curves;
    // An empty path stands for the root itself and has no top name, so the first non-empty one
    // supplies the candidate.
    const auto moved = std::find_if(curves.begin(), curves.end(), [](const auto& c) { return !c.path.empty(); });
    if (moved != curves.end() && root.childCount() == 1) {
        const std::string top = FirstName(moved->path);
        const std::string ownTop = root.GetChild(0)->sceneObject().name();
        const bool allBelowTop = std::all_of(curves.begin(), curves.end(), [&](const engine::NodeCurves& c) {
            return c.path.empty() || FirstName(c.path) == top;
        });
        // With a skeleton top "Armature", "Take7/Hips" becomes "Armature/Hips" and a bare "Take7"
        // becomes "Armature". `top` is a copy, so rewriting the paths does not alter it.
        if (top != ownTop && allBelowTop && !root.Find(top))
            for (engine::NodeCurves& c : curves)
                if (!c.path.empty()) c.path = ownTop + c.path.substr(top.size());
    }
    for (const engine::NodeCurves& c : curves)
        if (!c.path.empty() && !root.Find(c.path)) return engine::Fail("the skeleton has no node " + c.path);
    return fitted;
}

}  // namespace quorrix::VisualiationTool
