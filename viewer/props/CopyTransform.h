#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

namespace quorrix {

// Keeps this node at another node's local position and rotation, every frame.
class CopyTransform : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> transformToCopy;

protected:
    void OnUpdate() override;
};

}  // namespace quorrix
