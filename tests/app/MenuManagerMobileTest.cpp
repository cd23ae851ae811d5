/*
 * Checks the mobile menu: how it registers as the shared instance, what a clicked side menu item
 * changes, and how the interface is shown or hidden. Each test gets a new menu and sets its public
 * fields directly. The click test sends one menu through every row in turn, so flags left by one
 * row are present in the next. Screen orientation is global state, so it is set to a known value
 * before a call that may change it.
 */
#include <gtest/gtest.h>

#include "app/MenuManagerMobile.h"
#include "engine/os/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiObject.h"
#include "tests/support/EngineTest.h"

namespace {

using quorrix::MenuManagerMobile;
using Screens = MenuManagerMobile::Screens;

class MenuManagerMobileTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        menu = engine::SceneObject::Create("Menu")->AddComponent<MenuManagerMobile>();
        testing_support::StepFrames(1);
    }
    MenuManagerMobile* menu = nullptr;
};

TEST_F(MenuManagerMobileTest, TheStudioFindsItAsTheMobileMenu) {
    // The instance is found through the base of the lookup, so the pointer must be the very
    // component that SetUp made.
    ASSERT_EQ(MenuManagerMobile::Instance(), menu);
    EXPECT_TRUE(menu->IsMobile());
}

TEST_F(MenuManagerMobileTest, AnItemClickedFlipsItsScreensFlagAndMovesTheCurrentScreen) {
    struct Case {
        Screens target;
        // A pointer to the member lets one loop read a different flag for each row.
        bool MenuManagerMobile::*flag;  // null: no flag flips
        Screens current, previous;
    };
    const Case cases[] = {
        {Screens::Explore, &MenuManagerMobile::exploreOn, Screens::Explore, Screens::Explore},
        {Screens::MyUploads, &MenuManagerMobile::uploadsOn, Screens::MyUploads, Screens::MyUploads},
        {Screens::Tutorials, &MenuManagerMobile::tutorialsOn, Screens::Tutorials, Screens::Tutorials},
        {Screens::MyProfile, &MenuManagerMobile::profileOn, Screens::MyProfile, Screens::MyProfile},
        {Screens::About, &MenuManagerMobile::aboutOn, Screens::About, Screens::About},
        {Screens::NewScan, &MenuManagerMobile::scansOn, Screens::NewScan, Screens::NewScan},
        {Screens::Notifications, &MenuManagerMobile::notificationsOn, Screens::Notifications, Screens::Notifications},
        {Screens::Filters, nullptr, Screens::Filters, Screens::Filters},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.target));
        // Starting from true proves the clearing. For MyProfile the flag is cleared to false and
        // then flipped to true; without the clearing, the flip would end at false.
        menu->profileOn = menu->aboutOn = true;  // cleared first by every click
        // Only NewScan turns rotation on, so the orientation is put back here to keep that from
        // leaking into the Notifications row after it.
        engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
        // Explore is the first row and takes its flag from false to true. The seven rows after it
        // must leave it true.
        const bool exploreBefore = menu->exploreOn;
        menu->SideMenuItemClicked(static_cast<int>(c.target));
        if (c.flag) {
            EXPECT_TRUE(menu->*c.flag);
        }
        // The Filters row has a null pointer, which equals neither member, so both flags are
        // expected to be false.
        EXPECT_EQ(menu->profileOn, c.flag == &MenuManagerMobile::profileOn);
        EXPECT_EQ(menu->aboutOn, c.flag == &MenuManagerMobile::aboutOn);
        // Explore's flag is not cleared by the others.
        EXPECT_EQ(menu->exploreOn, c.flag == &MenuManagerMobile::exploreOn ? !exploreBefore : exploreBefore);
        EXPECT_EQ(menu->currentScreen, c.current);
        // The previous screen is expected to be the one just opened, not the one left: after
        // Explore and then MyUploads it is MyUploads.
        EXPECT_EQ(menu->previousScreen, c.previous);
        const bool rotates = engine::Screen::orientation() == engine::ScreenOrientation::AutoRotation;
        EXPECT_EQ(rotates, c.target == Screens::NewScan);
    }
    // The last row left Filters as the current screen, so ending at Explore shows that HidePanels
    // changed it.
    menu->HidePanels();
    // This flag is static, so it outlives the menu that set it.
    EXPECT_TRUE(MenuManagerMobile::isHidingLeftPanel);
    EXPECT_EQ(menu->currentScreen, Screens::Explore);
}

TEST_F(MenuManagerMobileTest, EnablingTheInterfaceShowsOrHidesTheCanvasesThatAreSet) {
    engine::SceneObject& canvasObject = engine::NewUiObject("MainCanvas").sceneObject();
    menu->mainCanvas = canvasObject.AddComponent<engine::Canvas>();
    auto* uploads = engine::NewUiObject("Uploads").sceneObject().AddComponent<engine::CanvasGroup>();
    // Only this group and the main canvas are set. The explore canvas stays null on purpose, to
    // show that a missing one is logged and the others are still handled.
    menu->uploadsCanvas = uploads;

    menu->EnableUIs(false);
    EXPECT_FALSE(canvasObject.activeSelf());
    EXPECT_FALSE(menu->mainCanvas->enabled());
    EXPECT_EQ(uploads->alpha, 0.0f);
    // An alpha of zero alone would leave the group able to take clicks, so both input flags must
    // go off as well.
    EXPECT_FALSE(uploads->interactable || uploads->blocksRaycasts);
    EXPECT_TRUE(Logged("exploreCanvas is null"));

    // Set to something else first, so that the portrait orientation below can only come from
    // EnableUIs.
    engine::Screen::SetOrientation(engine::ScreenOrientation::AutoRotation);
    menu->EnableUIs(true);
    EXPECT_TRUE(canvasObject.activeSelf());
    EXPECT_TRUE(menu->mainCanvas->enabled());
    EXPECT_EQ(uploads->alpha, 1.0f);
    EXPECT_TRUE(uploads->interactable && uploads->blocksRaycasts);
    EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::Portrait);

    // The main canvas may be missing too: the call must return and log it.
    menu->mainCanvas = nullptr;
    menu->EnableUIs(false);
    EXPECT_TRUE(Logged("main canvas is null"));
}

}  // namespace
