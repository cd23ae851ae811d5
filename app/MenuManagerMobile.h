#pragma once

#include <functional>

#include "common/SingletonRef.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Canvas;
class CanvasGroup;
class SceneObject;
}  // namespace engine

namespace quorrix {

// The older side menu, kept in the standalone scene: the studio's back button finds it to tell the
// standalone app from the hosted one and to bring the app's interface back.
class MenuManagerMobile : public SingletonRef<MenuManagerMobile> {
public:
    enum class Screens {
        NewScan = 0,
        Explore = 1,
        MyUploads = 2,
        Tutorials = 3,
        MyProfile = 4,
        Notifications = 5,
        About = 6,
        SidePanel = 7,
        Filters = 8,
        NewScanToUpload = 9
    };
    enum class UsingMobile { disabled, enabled };

    static inline engine::Event<> OnSidePanelHide;
    static inline bool isHidingLeftPanel = false;

    engine::Ref<engine::SceneObject> newScan, explore, uploads, filters, profile, notificationsInbox, about,
        newScanToUpload;
    engine::Ref<engine::CanvasGroup> exploreCanvas, uploadsCanvas;
    engine::Ref<engine::Canvas> mainCanvas;
    engine::Ref<engine::SceneObject> Canvas_ScreenFade_getsReusedInAllViews_main;
    engine::Ref<engine::SceneObject> currentScan;
    engine::Event<int> onSideMenuItemClick;
    Screens currentScreen = Screens::Explore;
    Screens previousScreen = Screens::Explore;
    bool filtersOn = false, profileOn = false, tutorialsOn = false, uploadsOn = false, exploreOn = false,
         scansOn = false, notificationsOn = false, aboutOn = false;
    float filtersHiddenPos;
    float swipeMinLength = 100.0f;
    UsingMobile isUsingMobile = UsingMobile::enabled;
    // Puts the tutorials page's videos back to their posters; set by the scene that has the page.
    std::function<void()> resetTutorialVideos;

    MenuManagerMobile();

    bool IsMobile() const { return true; }
    void EnableUIs(bool value);
    void SideMenuItemClicked(int index) { onSideMenuItemClick.Invoke(index); }
    void EnableScreen(int targetIndex);
    void HideAll();
    void FiltersShowHide();
    void HidePanels();
    void CurrentScan(engine::SceneObject* scan) { currentScan = scan; }
    void NewScanToUploadScreen(bool shown);

protected:
    void OnStart() override;
};

}  // namespace quorrix
