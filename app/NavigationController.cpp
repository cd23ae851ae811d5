/*
 * Runs the switches between the bottom bar's pages. A tab handler or an opener settles the bars in
 * SwitchWithBars; SwitchToPage then changes the slider, the orientation and the status bar and
 * raises OnScreenOpen last, so listeners find the switch done. activePage decides which page
 * counts as open, while activeScreen_ records the last switch for others to read. mainScreens must
 * keep the order of MenuScreens, as a page's value is its index.
 */
#include "app/NavigationController.h"

#include "engine/os/Screen.h"
#include "engine/os/SystemBars.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Toggle.h"
#include "overlays/CanvasGroupSlider.h"

namespace quorrix {

void NavigationController::OnCreate() {
    if (!RegisterInstance()) return;
    statusBar.Show(true);
    statusBar.SetStyle(3);
    engine::SystemBars::SetNavigationBarState(engine::SystemBarState::Visible);
    engine::SystemBars::SetStatusBarState(engine::SystemBarState::Visible);
}

std::optional<MenuScreens> NavigationController::PageOfActiveSlider() const {
    // Without the test for activePage, an entry with no slider would equal an empty activePage and
    // pass for the open page.
    for (std::size_t i = 0; i < mainScreens.size(); ++i)
        if (activePage && mainScreens[i].slider == activePage) return static_cast<MenuScreens>(i);
    return std::nullopt;
}

void NavigationController::SwitchToPage(MenuScreens page) {
    // Choosing the open page again raises no event, though SwitchWithBars has already set the bars
    // by then.
    if (PageOfActiveSlider() == page) return;
    for (const engine::Ref<engine::SceneObject>& screen : animatedScreens)
        if (screen) screen->SetActive(false);
    const auto index = static_cast<std::size_t>(page);
    // Without an activePage or an entry for the page no slider changes, yet the orientation,
    // activeScreen_ and the event still follow.
    if (activePage && index < mainScreens.size()) {
        activePage = mainScreens[index].slider;
        // The old page goes at once; only the new one slides.
        for (const ScreenPage& screen : mainScreens) {
            if (!screen.slider) continue;
            screen.slider->sceneObject().SetActive(false);
            screen.slider->TransitionToInactive();
        }
        // Must come after the loop, which has put the new page away along with the others.
        if (activePage) activePage->TransitionToActive();
    }
    statusBar.Show(true);
    statusBar.SetStyle(4);
    if (page == MenuScreens::NewScan) {
        engine::Screen::SetOrientation(engine::ScreenOrientation::AutoRotation);
        statusBar.Show(true);
        statusBar.SetStyle(1);
    } else {
        engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
    }
    activeScreen_ = page;
    if (OnScreenOpen.HasSubscribers()) OnScreenOpen.Invoke(page);
}

void NavigationController::SwitchWithBars(MenuScreens page, Bars bars) {
    if (navigationBar) navigationBar->SetActive(bars.navigationBar);
    // The first test asks only whether safeArea has a value; the value itself, which may be false,
    // is the dereferenced one.
    if (bars.safeArea && BGSafeArea) BGSafeArea->SetActive(*bars.safeArea);
    SwitchToPage(page);
}

// Being turned off is ignored, so the tab that is left switches nothing.
void NavigationController::SwitchToNewScan(bool isOn) {
    if (isOn) SwitchWithBars(MenuScreens::NewScan, {false, false});
}
void NavigationController::SwitchToMyUploads(bool isOn) {
    if (isOn) SwitchWithBars(MenuScreens::Scenes, {true, std::nullopt});
}
void NavigationController::SwitchToExplore(bool isOn) {
    if (isOn) SwitchWithBars(MenuScreens::Explore, {true, std::nullopt});
}
void NavigationController::SwitchToNotifications(bool isOn) {
    if (isOn) SwitchWithBars(MenuScreens::Notifications, {true, std::nullopt});
}
void NavigationController::SwitchToMyProfile(bool isOn) {
    if (isOn) SwitchWithBars(MenuScreens::MyProfile, {true, std::nullopt});
}

void NavigationController::OpenWithToggle(MenuScreens page, Bars bars) {
    const auto index = static_cast<std::size_t>(page);
    // Without its tab's own handler, so that the bars are the opener's.
    if (index < mainScreens.size() && mainScreens[index].toggle) mainScreens[index].toggle->SetIsOnWithoutNotify(true);
    SwitchWithBars(page, bars);
}

void NavigationController::SetExploreToggleActive() { OpenWithToggle(MenuScreens::Explore, {true, true}); }
void NavigationController::SetMyUploadsToggleActive() { OpenWithToggle(MenuScreens::Scenes, {true, true}); }
void NavigationController::SetNewScanToggleActive() { OpenWithToggle(MenuScreens::NewScan, {false, std::nullopt}); }
// The tab's own handler would show the bottom bar, which this opener hides.
void NavigationController::SetNotificationsToggleActive() {
    OpenWithToggle(MenuScreens::Notifications, {false, std::nullopt});
}

void NavigationController::SetMainCanvasActive(bool active) {
    if (mainCanvas) mainCanvas->SetActive(active);
}

}  // namespace quorrix
