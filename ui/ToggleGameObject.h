#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"

namespace quorrix {

// Shows or hides one object at each call, for a button that opens and closes a panel.
class ToggleGameObject : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> objectToToggle;

    void Toggle();
};

}  // namespace quorrix
