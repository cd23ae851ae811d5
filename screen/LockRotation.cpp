/*
 * Listens for scene loads while enabled and sets the orientation by the loaded scene's name.
 */
#include "screen/LockRotation.h"

#include "common/ViewerSceneNames.h"
#include "engine/scene/SceneManager.h"

namespace quorrix {

void LockRotation::SetOrientation(engine::ScreenOrientation orientation) { engine::Screen::SetOrientation(orientation); }

void LockRotation::OnEnable() {
    subscription_ = engine::SceneManager::sceneLoaded.Subscribe(
        *this, [this](engine::Scene& scene, engine::LoadSceneMode) { SceneLoaded(scene); });
}

// Stops listening first, then hands rotation back to the device, so no portrait lock outlasts this
// component.
void LockRotation::OnDisable() {
    engine::SceneManager::sceneLoaded.Unsubscribe(subscription_);
    subscription_ = 0;
    SetOrientation(engine::ScreenOrientation::AutoRotation);
}

void LockRotation::SceneLoaded(const engine::Scene& scene) {
    // The AR viewer's scene matches neither branch, so its orientation stays untouched.
    if (scene.name() == "MobileAppMain") SetOrientation(engine::ScreenOrientation::Portrait);
    else if (scene.name() != arViewerSceneName) SetOrientation(engine::ScreenOrientation::AutoRotation);
}

}  // namespace quorrix
