#pragma once

#include "engine/scene/Scene.h"

namespace engine {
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
// The profile page's content with its settings and about panels; gives the two panels.
struct ProfilePanels {
    engine::SceneObject* settings;
    engine::SceneObject* about;
};
ProfilePanels BuildProfilePage(engine::Transform& page, QuorrixAPIRouter& router);

}  // namespace quorrix
