#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class SceneObject;
}

namespace quorrix {

// The dot on the notifications tab: any push lights it, opening the notifications page clears it.
class NotificationsRedDot : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> redDotGameObject;

protected:
    void OnCreate() override;
};

}  // namespace quorrix
