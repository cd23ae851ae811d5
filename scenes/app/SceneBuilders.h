#pragma once

#include <memory>

#include "engine/scene/Scene.h"

namespace engine {
class AnimatorController;
class Transform;
}

namespace quorrix {

class ExploreMobileList;
class LoginModule;
class MenuManagerMobile;
class NavigationController;
class QuorrixAPIRouter;
class RegisterModule;
class SceneStatusData;
class ScenesMobileList;
class VisualizerController;

// The objects outside every scene that the feeds use: the visualizer's hub that opens a clicked scan (none:
// a click fetches the scan and opens nothing), and the status sets of the user's scans.
struct FeedAssets {
    VisualizerController* visualizer = nullptr;
    std::shared_ptr<SceneStatusData> sceneStatusData;
};

void BuildAppStartScene(engine::Scene& scene, QuorrixAPIRouter& router, const FeedAssets& feeds);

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
// The explore and my-scenes feeds on their pages, waiting for a login to fetch their first pages.
struct FeedPages {
    ExploreMobileList* explore;
    ScenesMobileList* scenes;
};
FeedPages BuildFeedPages(NavigationController& navigation, QuorrixAPIRouter& router, const FeedAssets& assets);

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
// The push client's component, the notifications page's inbox, the banner and the tabs' red dots; each push
// also updates the scan status sets and the my-scenes feed.
void BuildNotifications(NavigationController& navigation, QuorrixAPIRouter& router, const FeedPages& feeds,
                        SceneStatusData* sceneStatusData);
// The older side menu's screens: the explore and my-uploads grids and the tutorials page, opened from the
// side menu that the profile page's "More" button shows.
void BuildOlderScreens(engine::Transform& frame, NavigationController& navigation, MenuManagerMobile& menu,
                       QuorrixAPIRouter& router, const FeedAssets& assets);

}  // namespace quorrix
