/*
 * Keeps the side menu's state: the current screen, flags for the pages, and whether the app's
 * canvases are seen. A click goes through onSideMenuItemClick to EnableScreen, which calls HideAll
 * before it changes the chosen page's flag. EnableUIs works apart from those flags and shows or
 * hides the canvases as a whole.
 */
#include "app/MenuManagerMobile.h"

#include "common/DebugHandler.h"
#include "engine/os/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"

namespace quorrix {

// Minus half the screen's width: a width of 1080 gives -540. It is taken at construction and not
// worked out again here after a rotation.
MenuManagerMobile::MenuManagerMobile() : filtersHiddenPos(-static_cast<float>(engine::Screen::width() / 2)) {}

void MenuManagerMobile::OnStart() {
    onSideMenuItemClick.Subscribe(*this, [this](int index) { EnableScreen(index); });
}

void MenuManagerMobile::EnableUIs(bool value) {
    if (value) engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
    const auto show = [value](const engine::Ref<engine::CanvasGroup>& group, const char* missing) {
        if (!group) return DebugHandler::Log(missing, DebugLevel::All);
        group->alpha = value ? 1.0f : 0.0f;
        group->interactable = value;
        // An alpha of 0 only makes the group invisible; this flag keeps it from catching touches
        // meant for what lies below.
        group->blocksRaycasts = value;
    };
    show(exploreCanvas, "exploreCanvas is null");
    show(uploadsCanvas, "uploadsCanvas is null");
    if (!mainCanvas) return DebugHandler::Log("main canvas is null", DebugLevel::All);
    mainCanvas->sceneObject().SetActive(value);
    mainCanvas->SetEnabled(value);
}

void MenuManagerMobile::EnableScreen(int targetIndex) {
    HideAll();
    switch (static_cast<Screens>(targetIndex)) {
        case Screens::NewScan:
            // HideAll has just cleared this flag, so the flip turns it on even when the same item
            // is chosen twice.
            scansOn = !scansOn;
            engine::Screen::SetOrientation(engine::ScreenOrientation::AutoRotation);
            break;
        case Screens::Explore: exploreOn = !exploreOn; break;
        case Screens::MyUploads: uploadsOn = !uploadsOn; break;
        case Screens::Tutorials: tutorialsOn = !tutorialsOn; break;
        case Screens::MyProfile: profileOn = !profileOn; break;
        case Screens::About: aboutOn = !aboutOn; break;
        case Screens::Notifications:
            notificationsOn = !notificationsOn;
            currentScreen = previousScreen = Screens::Notifications;
            return;
        default: break;
    }
    currentScreen = static_cast<Screens>(targetIndex);
    previousScreen = currentScreen;
}

void MenuManagerMobile::HideAll() {
    if (resetTutorialVideos) resetTutorialVideos();
    notificationsOn = aboutOn = scansOn = uploadsOn = profileOn = tutorialsOn = false;
}

void MenuManagerMobile::FiltersShowHide() {
    if (resetTutorialVideos) resetTutorialVideos();
    // Filters has no case of its own, so only currentScreen and previousScreen take it. HideAll
    // runs the video reset a second time, which the callback must bear.
    EnableScreen(static_cast<int>(Screens::Filters));
}

void MenuManagerMobile::HidePanels() {
    isHidingLeftPanel = true;
    if (filters) filters->SetActive(false);
    currentScreen = Screens::Explore;
}

void MenuManagerMobile::NewScanToUploadScreen(bool shown) {
    if (!newScanToUpload) return;
    newScanToUpload->SetActive(shown);
    if (auto* image = newScanToUpload->GetComponent<engine::UiImage>()) image->SetEnabled(shown);
}

}  // namespace quorrix
