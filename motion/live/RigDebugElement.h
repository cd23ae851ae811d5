#pragma once

#include "engine/core/Object.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"

namespace quorrix {

// One bone of a rig drawn as a line that follows its two joints.
class RigDebugElement : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::LineRenderer> line;
    engine::Ref<engine::Transform> pointA, pointB;

protected:
    // After the animation and the retargeter have placed the joints.
    void OnLateUpdate() override;
};

}  // namespace quorrix
