#pragma once

#include <optional>
#include <vector>

#include "app/MenuScreens.h"
#include "app/ScreenPage.h"
#include "app/StatusBarService.h"
#include "common/SingletonRef.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class SceneObject;
}

namespace quorrix {

class CanvasGroupSlider;

// The five pages behind the bottom bar: slides the chosen page in, sets the orientation and status bar
// the page asks for, and announces every switch through OnScreenOpen.
class NavigationController : public SingletonRef<NavigationController> {
public:
    static inline engine::Event<MenuScreens> OnScreenOpen;

    MenuScreens ActiveScreen() const { return activeScreen_; }

    engine::Ref<engine::SceneObject> mainCanvas;
    std::vector<engine::Ref<engine::SceneObject>> animatedScreens;
    engine::Ref<engine::SceneObject> navigationBar;
    engine::Ref<engine::SceneObject> BGSafeArea;
    // Set in the scene to the slider of the first page shown.
    engine::Ref<CanvasGroupSlider> activePage;
    std::vector<ScreenPage> mainScreens;  // indexed by MenuScreens
    StatusBarService statusBar;

    void SwitchToPage(MenuScreens page);

    // The tab handlers: each acts only while its toggle is on.
    void SwitchToNewScan(bool isOn);
    void SwitchToMyUploads(bool isOn);
    void SwitchToExplore(bool isOn);
    void SwitchToNotifications(bool isOn);
    void SwitchToMyProfile(bool isOn);

    // The openers other screens use: the page's tab is turned on, then the page opened.
    void SetExploreToggleActive();
    void SetMyUploadsToggleActive();
    void SetNewScanToggleActive();
    void SetNotificationsToggleActive();

    void SetMainCanvasActive(bool active);

protected:
    void OnCreate() override;

private:
    // Which of the bottom bar and the safe-area strip a switch shows or hides; unset ones stay.
    struct Bars {
        bool navigationBar;
        std::optional<bool> safeArea;
    };
    void SwitchWithBars(MenuScreens page, Bars bars);
    void OpenWithToggle(MenuScreens page, Bars bars);
    // The page whose slider is activePage, or none.
    std::optional<MenuScreens> PageOfActiveSlider() const;

    MenuScreens activeScreen_ = MenuScreens::Explore;
};

}  // namespace quorrix
