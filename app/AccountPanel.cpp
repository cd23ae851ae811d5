/*
 * Polls the router for a logged-in user to name, and leaves logout to LoginModule, whose OnLogout
 * event then hides the panel.
 */
#include "app/AccountPanel.h"

#include "app/LoginModule.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

namespace quorrix {

void AccountPanel::OnCreate() {
    // The search replaces any loginModule set in the scene.
    loginModule = sceneObject().transform().root().sceneObject().GetComponentInChildren<LoginModule>(true);
    if (loginModule) loginModule->OnLogout.Subscribe(*this, [this] { SetVisibility(false); });
}

void AccountPanel::OnEnable() { StartRoutine(ShowNameOnceLoggedIn()); }

// The wait ends only with both router and user present, so the name is then read unchecked.
engine::Routine AccountPanel::ShowNameOnceLoggedIn() {
    while (!router || !router->LoggedUser()) co_await engine::NextFrame{};
    if (nameLabel) nameLabel->text = router->LoggedUser()->DisplayName();
}

void AccountPanel::SetVisibility(bool visible) { sceneObject().SetActive(visible); }

void AccountPanel::Logout() {
    if (loginModule) loginModule->Logout();
}

}  // namespace quorrix
