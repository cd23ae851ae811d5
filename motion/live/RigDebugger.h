#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Object.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"
#include "motion/live/RigDebugElement.h"

namespace quorrix {

// Draws a rig's bone hierarchy as lines while it is enabled: one from every joint to each of its children.
class RigDebugger : public engine::Behaviour {
public:
    // Scene data.
    glm::vec4 lineColor{1.0f};
    // Its own transform until the scene names another.
    engine::Ref<engine::Transform> rootNode;
    // An inactive object whose line's colour and width every placed element copies.
    engine::Ref<RigDebugElement> debugElement;

    // For each child of `pivot` in order, after the child's own children: a new top-level element joining
    // `pivot` to the child.
    void PlaceElements(engine::Transform& pivot);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    void AddBones(const engine::Transform& joint);
    void PlaceElement(engine::Transform& pointA, engine::Transform& pointB);

    engine::Ref<engine::LineRenderer> lines_;
};

}  // namespace quorrix
