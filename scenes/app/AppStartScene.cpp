/*
 * Builds the app's start scene: one canvas with a centred phone column that holds the account
 * forms, the pages and the older screens. The navigation controller made by BuildPages is the link
 * between the parts: the feed pages, the notifications and the older screens are all built from
 * it, so it has to come before them. Events of the login and registration modules then decide
 * whether the forms or the pages are on show.
 */
#include "app/LoginModule.h"
#include "app/MenuManagerMobile.h"
#include "app/NavigationController.h"
#include "app/RegisterModule.h"
#include "app/feeds/ExploreMobileList.h"
#include "app/feeds/ScenesMobileList.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiObject.h"
#include "overlays/CanvasGroupSlider.h"
#include "scenes/app/AppLayout.h"
#include "scenes/app/SceneBuilders.h"
#include "scenes/parts/InterfaceLayer.h"

namespace quorrix {

namespace layout = app_layout;

void BuildAppStartScene(engine::Scene& scene, QuorrixAPIRouter& router, const FeedAssets& feeds) {
    using engine::SceneObject;
    BuildInterfaceLayer(scene);

    SceneObject& canvasObject = engine::NewUiObject("AppCanvas").sceneObject();
    canvasObject.AddComponent<engine::Canvas>();
    auto* scaler = canvasObject.AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {layout::frameWidth, layout::frameHeight};
    // A match of 1 scales by height alone: a window 1600 pixels high gives 1600 / 800 = 2, so the
    // column is 800 pixels wide whatever the window's width.
    scaler->matchWidthOrHeight = 1.0f;
    // The image is on the canvas object itself, so the margins beside the column get the
    // background colour too.
    canvasObject.AddComponent<engine::UiImage>()->color = layout::backgroundColour;

    // The phone column, centred: a landscape window shows it between two margins.
    engine::RectTransform& frame = engine::NewUiObject("AppFrame", &canvasObject.transform());
    // With both anchors at one point, sizeDelta is the column's full size rather than a difference
    // from the parent's.
    frame.anchorMin = frame.anchorMax = frame.pivot = {0.5f, 0.5f};
    frame.sizeDelta = {layout::frameWidth, layout::frameHeight};

    const AccountScreens account = BuildAccountScreens(frame.transform(), router);
    NavigationController& navigation = BuildPages(frame.transform(), router);
    const FeedPages feedPages = BuildFeedPages(navigation, router, feeds);
    BuildNotifications(navigation, router, feedPages, feeds.sceneStatusData.get());

    // The older side menu stays for the studio's back button, which brings the app's canvas back with it.
    auto* menu = SceneObject::Create("MenuManagerMobile")->AddComponent<MenuManagerMobile>();
    menu->mainCanvas = canvasObject.GetComponent<engine::Canvas>();
    const auto pageOf = [&navigation](MenuScreens page) -> SceneObject& {
        // The page's enum value is its index in mainScreens, so the two orders must agree, and the
        // sliders must be set before this is called.
        return navigation.mainScreens[static_cast<std::size_t>(page)].slider->sceneObject();
    };
    menu->newScan = &pageOf(MenuScreens::NewScan);
    menu->explore = &pageOf(MenuScreens::Explore);
    menu->uploads = &pageOf(MenuScreens::Scenes);
    menu->profile = &pageOf(MenuScreens::MyProfile);
    menu->notificationsInbox = &pageOf(MenuScreens::Notifications);
    menu->exploreCanvas = pageOf(MenuScreens::Explore).GetComponent<engine::CanvasGroup>();
    menu->uploadsCanvas = pageOf(MenuScreens::Scenes).GetComponent<engine::CanvasGroup>();
    BuildOlderScreens(frame.transform(), navigation, *menu, router, feeds);

    // A logged-in user sees the pages, starting at explore, and the feeds fetch their first pages; logging
    // out brings back the login form.
    const auto enter = [account, &navigation, feedPages] {
        account.root->SetActive(false);
        navigation.SetMainCanvasActive(true);
        navigation.SetExploreToggleActive();
        // Both feeds are initialised again at each login or registration, so Initialize has to
        // cope with repeated calls.
        feedPages.explore->Initialize();
        feedPages.scenes->Initialize();
    };
    // The handler runs after this function has returned, so it holds copies of the locals account
    // and feedPages, and a reference to navigation, which is not a local object.
    account.login->onLoginSuccess.Subscribe(navigation, enter);
    account.registration->onRegisterSuccess.Subscribe(navigation, enter);
    account.login->onLogout.Subscribe(navigation, [account, &navigation] {
        navigation.SetMainCanvasActive(false);
        account.root->SetActive(true);
        // After a registration the registration panel is still the active one under the hidden
        // root, so showing the root alone would bring that form back.
        account.ShowLoginForm();
    });
}

}  // namespace quorrix
