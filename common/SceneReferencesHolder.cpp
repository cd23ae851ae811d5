#include "common/SceneReferencesHolder.h"

#include "engine/scene/SceneManager.h"

namespace quorrix {

SceneReferencesHolder* SceneReferencesHolder::instance() {
    static engine::Ref<SceneReferencesHolder> cached;
    if (!cached) cached = engine::FindObjectOfType<SceneReferencesHolder>();
    return cached.get();
}

void SceneReferencesHolder::SetStudfioCanvasVisible(bool newState) {
    if (engine::SceneObject* canvas = studioCanvas.get()) canvas->SetActive(newState);
}

}  // namespace quorrix
