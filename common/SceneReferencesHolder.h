#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"

namespace quorrix {

// Holds the studio canvas for whoever needs to show or hide it.
class SceneReferencesHolder : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> studioCanvas;

    // The one registered at creation while no other was alive, or null.
    static SceneReferencesHolder* instance();
    void SetStudfioCanvasVisible(bool newState);

protected:
    void OnCreate() override;

private:
    static inline engine::Ref<SceneReferencesHolder> instance_;
};

}  // namespace quorrix
