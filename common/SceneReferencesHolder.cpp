/*
 * Keeps the first live holder reachable through a static reference and switches the studio canvas,
 * if there is one.
 */
#include "common/SceneReferencesHolder.h"

#include "engine/scene/SceneObject.h"

namespace quorrix {

SceneReferencesHolder* SceneReferencesHolder::instance() { return instance_.get(); }

void SceneReferencesHolder::OnCreate() {
    // Later copies stay in place, unregistered.
    if (!instance_) instance_ = this;
}

void SceneReferencesHolder::SetStudfioCanvasVisible(bool newState) {
    if (engine::SceneObject* canvas = studioCanvas.get()) canvas->SetActive(newState);
}

}  // namespace quorrix
