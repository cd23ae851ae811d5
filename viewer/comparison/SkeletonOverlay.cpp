#include "viewer/comparison/SkeletonOverlay.h"

#include "engine/scene/SceneObject.h"

namespace quorrix::VisualiationTool {

void SkeletonOverlay::OnStart() {
    lines_ = sceneObject().AddComponent<engine::LineRenderer>();
}

// After the animators have posed the joints for this frame.
void SkeletonOverlay::OnLateUpdate() {
    engine::LineRenderer* lines = lines_.get();
    if (!lines) return;
    const bool shown = drawBones && skeletonRoot && (!shownWith || shownWith->isActiveAndEnabled());
    lines->SetEnabled(shown);
    if (!shown) return;
    lines->color = color;
    lines->width = width;
    // Cleared, not rebuilt: once grown it allocates nothing.
    lines->segments.clear();
    AddBones(*skeletonRoot);
}

void SkeletonOverlay::AddBones(const engine::Transform& joint) {
    for (const engine::Transform* child : joint.children()) {
        lines_->segments.push_back({joint.position(), child->position()});
        AddBones(*child);
    }
}

}  // namespace quorrix::VisualiationTool
