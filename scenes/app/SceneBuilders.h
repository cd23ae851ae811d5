#pragma once

#include <memory>

#include "engine/scene/Scene.h"

namespace engine {
class AnimatorController;
class Transform;
}

namespace quorrix {

class LoginModule;
class NavigationController;
class QuorrixAPIRouter;
class RegisterModule;

void BuildAppStartScene(engine::Scene& scene, QuorrixAPIRouter& router);

// The parts of the start scene, each under `frame`, the phone column.
// The login, registration and reset forms with the loading panel and the auto-login check.
struct AccountScreens {
    engine::SceneObject* root;
    LoginModule* login;
    RegisterModule* registration;
    // Hides the other forms and shows the login form.
    void ShowLoginForm() const;
};
AccountScreens BuildAccountScreens(engine::Transform& frame, QuorrixAPIRouter& router);
// The pages, the bottom bar and the navigation, hidden until a user is logged in.
NavigationController& BuildPages(engine::Transform& frame, QuorrixAPIRouter& router);
// The new-scan page's content: the camera with its recorder, the preview and the upload page.
void BuildNewScanPage(engine::Transform& page, NavigationController& navigation, QuorrixAPIRouter& router);
// A tab's animations: on "Expand", its child "Highlight" grows down from the top of the tab.
std::shared_ptr<engine::AnimatorController> TabExpandController();
// The profile page's content with its settings and about panels; gives the two panels.
struct ProfilePanels {
    engine::SceneObject* settings;
    engine::SceneObject* about;
};
ProfilePanels BuildProfilePage(engine::Transform& page, QuorrixAPIRouter& router);

}  // namespace quorrix
