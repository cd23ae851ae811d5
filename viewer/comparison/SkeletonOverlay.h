#pragma once

#include <glm/vec4.hpp>

#include "engine/render/LineRenderer.h"
#include "engine/render/RendererComponent.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"

namespace quorrix::VisualiationTool {

// Draws a skeleton's bones as lines from each joint to every joint that hangs from it, over the body that
// hides them, so the clip's own joints show beside the pose the body was given.
class SkeletonOverlay : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::Transform> skeletonRoot;
    // The bones show while this renderer draws its body: hiding a character hides its bones too.
    engine::Ref<engine::RendererComponent> shownWith;
    bool drawBones = true;
    glm::vec4 color{1.0f};
    float width = 3.0f;

    // The lines as last drawn; absent before the first frame.
    const engine::LineRenderer* lines() const { return lines_.get(); }

protected:
    void OnStart() override;
    void OnLateUpdate() override;

private:
    void AddBones(const engine::Transform& joint);

    engine::Ref<engine::LineRenderer> lines_;
};

}  // namespace quorrix::VisualiationTool
