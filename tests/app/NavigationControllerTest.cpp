/*
 * Checks page switching in NavigationController: which page is visible, how the tabs and the bar
 * follow, and what orientation and status bar each page gets. SetUp builds five pages and their
 * tabs under one canvas, with explore already shown, and activates the controller last. Tests then
 * open pages either directly or through a tab and read the pages announced by OnScreenOpen from
 * the opened list. Old pages leave by sliding, so frames must run before visibility is checked.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/NavigationController.h"
#include "engine/os/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiObject.h"
#include "overlays/CanvasGroupSlider.h"
#include "tests/support/EngineTest.h"

namespace {

using quorrix::MenuScreens;
using quorrix::NavigationController;

// Five pages with their tabs in a group, the explore page shown first, as the start scene sets them.
class NavigationControllerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::SceneObject& canvas = engine::NewUiObject("MainCanvas").sceneObject();
        canvas.AddComponent<engine::Canvas>();
        mainCanvas = &canvas;
        bar = &engine::NewUiObject("NavigationBar", &canvas.transform()).sceneObject();
        auto* group = bar->AddComponent<engine::ToggleGroup>();
        panel = &engine::NewUiObject("SettingsPanel", &canvas.transform()).sceneObject();
        engine::SceneObject* object = engine::SceneObject::Create("NavigationController");
        // Kept inactive while its fields are filled in, so that whatever the controller does on
        // activation finds the pages, the bar and the canvas in place.
        object->SetActive(false);
        navigation = object->AddComponent<NavigationController>();
        for (int page = 0; page < quorrix::menuScreenCount; ++page) {
            engine::SceneObject& pageObject = engine::NewUiObject("Page", &canvas.transform()).sceneObject();
            pageObject.AddComponent<engine::CanvasGroup>();
            auto* slider = pageObject.AddComponent<quorrix::CanvasGroupSlider>();
            auto* tab = engine::NewUiObject("Tab", &bar->transform()).sceneObject().AddComponent<engine::Toggle>();
            // Sharing a group means that turning one tab on turns the others off.
            tab->SetGroup(group);
            // The position in this list is the page's number: Shown and the tests index it with
            // MenuScreens values, such as 2 for Explore and 3 for Notifications.
            navigation->mainScreens.push_back({slider, tab});
            if (page != static_cast<int>(MenuScreens::Explore)) pageObject.SetActive(false);
        }
        // Turned on without raising onValueChanged, since the explore page is already on screen
        // and nothing should be opened by the setup.
        navigation->mainScreens[2].toggle->SetIsOnWithoutNotify(true);
        navigation->activePage = navigation->mainScreens[2].slider;
        navigation->mainCanvas = mainCanvas;
        navigation->navigationBar = bar;
        navigation->animatedScreens = {panel};
        object->SetActive(true);
        opened.clear();
        // Subscribed after activation, so that the list holds only what the test itself opens.
        NavigationController::OnScreenOpen.Subscribe(*navigation, [this](MenuScreens page) { opened.push_back(page); });
    }

    // Reads the page object's own active flag. A page that is still sliding out may count as
    // shown, so tests run frames first.
    bool Shown(MenuScreens page) const {
        return navigation->mainScreens[static_cast<std::size_t>(page)].slider->sceneObject().activeSelf();
    }

    engine::SceneObject* mainCanvas = nullptr;
    engine::SceneObject* bar = nullptr;
    engine::SceneObject* panel = nullptr;
    NavigationController* navigation = nullptr;
    std::vector<MenuScreens> opened;
};

TEST_F(NavigationControllerTest, EachPageSlidesInAlonePortraitExceptTheCameraPage) {
    struct Case {
        MenuScreens page;
        engine::ScreenOrientation orientation;
        int statusStyle;
    };
    // Explore comes last because it is the page shown at the start, and opening the current page
    // does nothing. In this order all five rows are real changes.
    const Case cases[] = {{MenuScreens::Scenes, engine::ScreenOrientation::Portrait, 4},
                          {MenuScreens::NewScan, engine::ScreenOrientation::AutoRotation, 1},
                          {MenuScreens::Notifications, engine::ScreenOrientation::Portrait, 4},
                          {MenuScreens::MyProfile, engine::ScreenOrientation::Portrait, 4},
                          {MenuScreens::Explore, engine::ScreenOrientation::Portrait, 4}};
    for (const Case& c : cases) {
        // Turned on again in each round, because every page change is expected to close the
        // animated screens.
        panel->SetActive(true);
        navigation->SwitchToPage(c.page);
        // Gives the old page time to finish sliding out and be deactivated; only then is the new
        // one alone.
        testing_support::StepFrames(30);
        for (int page = 0; page < quorrix::menuScreenCount; ++page)
            EXPECT_EQ(Shown(static_cast<MenuScreens>(page)), static_cast<MenuScreens>(page) == c.page);
        EXPECT_TRUE(navigation->mainScreens[static_cast<std::size_t>(c.page)].slider->IsActive());
        EXPECT_EQ(engine::Screen::orientation(), c.orientation);
        EXPECT_EQ(navigation->statusBar.style, c.statusStyle);
        EXPECT_TRUE(navigation->statusBar.shown);
        EXPECT_EQ(navigation->ActiveScreen(), c.page);
        EXPECT_FALSE(panel->activeSelf());
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened.back(), c.page);
    }
    // One announcement for each of the five switches, so none was raised twice.
    EXPECT_EQ(opened.size(), 5u);
}

TEST_F(NavigationControllerTest, ThePageOnScreenIsNotOpenedAgain) {
    panel->SetActive(true);
    navigation->SwitchToPage(MenuScreens::Explore);
    EXPECT_TRUE(opened.empty());
    // The panel staying open shows that the request is dropped before the animated screens are
    // closed.
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(Shown(MenuScreens::Explore));
}

TEST_F(NavigationControllerTest, TabsActOnlyWhenOnAndOpenersSetTheBarTheirOwnWay) {
    // A tab also reports when it is turned off. Acting on that would open the page being left, so
    // false must do nothing.
    navigation->SwitchToNotifications(false);
    EXPECT_TRUE(opened.empty());
    // Clicking the tab turns it on: the page opens with the bar.
    navigation->mainScreens[3].toggle->onValueChanged.Subscribe(
        *navigation, [this](bool on) { navigation->SwitchToNotifications(on); });
    // Follows the path of a click: the tab turns on, its event calls SwitchToNotifications(true),
    // and the page opens. The explore tab goes off through the group.
    navigation->mainScreens[3].toggle->SetIsOn(true);
    EXPECT_EQ(opened, std::vector<MenuScreens>{MenuScreens::Notifications});
    EXPECT_TRUE(bar->activeSelf());
    EXPECT_FALSE(navigation->mainScreens[2].toggle->isOn());

    // The camera page hides the bar, which gives the next opener something to bring back.
    navigation->SwitchToNewScan(true);
    EXPECT_FALSE(bar->activeSelf());
    // Restores both the bar and the selected tab, not just the page.
    navigation->SetExploreToggleActive();
    EXPECT_TRUE(bar->activeSelf());
    EXPECT_TRUE(navigation->mainScreens[2].toggle->isOn());
    // Opened from a push, the inbox comes without the bar.
    navigation->SetNotificationsToggleActive();
    EXPECT_FALSE(bar->activeSelf());
    // Clicking this same tab showed the bar above, and its handler is still subscribed. The opener
    // must select the tab and still end with the bar hidden.
    EXPECT_TRUE(navigation->mainScreens[3].toggle->isOn());
    EXPECT_EQ(navigation->ActiveScreen(), MenuScreens::Notifications);
}

TEST_F(NavigationControllerTest, TheMainCanvasIsShownAndHiddenOnRequest) {
    // Hidden first and then shown, as the canvas is already active after SetUp and showing it
    // alone would prove nothing.
    navigation->SetMainCanvasActive(false);
    EXPECT_FALSE(mainCanvas->activeSelf());
    navigation->SetMainCanvasActive(true);
    EXPECT_TRUE(mainCanvas->activeSelf());
}

}  // namespace
