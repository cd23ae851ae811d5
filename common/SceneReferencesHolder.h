#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"

namespace quorrix {

// Holds the studio canvas for whoever needs to show or hide it.
class SceneReferencesHolder : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> studioCanvas;

    static SceneReferencesHolder* instance();
    void SetStudfioCanvasVisible(bool newState);
};

}  // namespace quorrix
