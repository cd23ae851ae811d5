#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class SceneObject;
}

namespace quorrix {

// The dot on the my-scenes tab: a push that changes a scan's state lights it, opening my scenes clears it.
class MyScenesRedDot : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> redDotGameObject;

protected:
    void OnCreate() override;
};

}  // namespace quorrix
