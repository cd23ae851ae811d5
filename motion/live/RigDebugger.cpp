/*
 * Shows a rig in two independent ways. While enabled, it refills one line renderer in each late
 * update by walking the tree below `rootNode`. On request, PlaceElements instead creates one
 * object per bone, which then follows its two joints by itself.
 */
#include "motion/live/RigDebugger.h"

#include "engine/scene/SceneObject.h"

namespace quorrix {

void RigDebugger::OnCreate() {
    if (!rootNode) rootNode = &transform();
    lines_ = sceneObject().AddComponent<engine::LineRenderer>();
}

void RigDebugger::OnEnable() {
    if (lines_) lines_->SetEnabled(true);
}

void RigDebugger::OnDisable() {
    if (lines_) lines_->SetEnabled(false);
}

void RigDebugger::OnLateUpdate() {
    if (!lines_) return;
    lines_->color = lineColor;
    // The segments hold positions of one moment, so the previous ones must go first; without a
    // root the drawing stays empty.
    lines_->segments.clear();
    if (rootNode) AddBones(*rootNode);
}

void RigDebugger::AddBones(const engine::Transform& joint) {
    for (const engine::Transform* child : joint.children()) {
        lines_->segments.push_back({joint.position(), child->position()});
        AddBones(*child);
    }
}

void RigDebugger::PlaceElements(engine::Transform& pivot) {
    for (engine::Transform* child : pivot.children()) {
        // In a chain A, B, C the element for B-C is created before the one for A-B. The new
        // objects are top-level, so they do not lengthen the walk.
        PlaceElements(*child);
        PlaceElement(pivot, *child);
    }
}

void RigDebugger::PlaceElement(engine::Transform& pointA, engine::Transform& pointB) {
    const RigDebugElement* original = debugElement.get();
    engine::SceneObject* copy = engine::SceneObject::Create(original ? original->sceneObject().name() : "RigDebugElement");
    auto* line = copy->AddComponent<engine::LineRenderer>();
    // Without an original that has a line, the new line keeps its renderer's defaults.
    if (original && original->line) {
        copy->SetLayer(original->sceneObject().layer());
        line->color = original->line->color;
        line->width = original->line->width;
    }
    auto* element = copy->AddComponent<RigDebugElement>();
    element->line = line;
    element->pointA = &pointA;
    element->pointB = &pointB;
}

}  // namespace quorrix
