#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

namespace quorrix {

// A label or sprite that turns to face a node about the vertical axis only: once per enabling by default.
class BillboardLookAtYOnly : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> target;  // the main camera's object when empty
    bool onlyRunOnce = true;
    bool initialized = false;

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    void Initialize();
    void Face();
};

}  // namespace quorrix
