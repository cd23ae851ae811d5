// The app's notifications: the push client's component, the inbox on the notifications page, the banner
// over every page and the red dots on two tabs.
#include "app/NavigationController.h"
#include "app/feeds/ScenesMobileList.h"
#include "app/notifications/BannerNotification.h"
#include "app/notifications/FirebaseNotifications.h"
#include "app/notifications/MyScenesRedDot.h"
#include "app/notifications/NotificationInboxItem.h"
#include "app/notifications/NotificationsInboxManager.h"
#include "app/notifications/NotificationsRedDot.h"
#include "app/notifications/SwipeUpNotification.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiObject.h"
#include "overlays/CanvasGroupSlider.h"
#include "scenes/app/AppWidgets.h"
#include "scenes/app/SceneBuilders.h"

namespace quorrix {

namespace {

using engine::SceneObject;
namespace layout = app_layout;
namespace ui = app_widgets;

// The top of the next child of the list: below the ones it holds.
float NextTop(engine::RectTransform& content) {
    // Each child adds its height and one gap: two children 80 high with a spacing of 10 give 80 +
    // 10 + 80 + 10 = 180. The gap after the last child is counted too, so the next one starts
    // clear of it. An empty list gives 0.
    float top = 0.0f;
    engine::Transform& list = content.transform();
    for (std::size_t i = 0; i < list.childCount(); ++i) {
        const SceneObject& child = list.GetChild(i)->sceneObject();
        // A child without a rect has no height to add, so it takes no room in the list.
        if (const auto* rect = child.GetComponent<engine::RectTransform>())
            top += rect->sizeDelta.y + layout::inboxSpacing;
    }
    return top;
}

// Builds one row and hands back its item with the parts filled in. Rows and headers both take
// their place from NextTop, so they stand in the order in which these builders are called, and
// neither builder touches the height of the content.
NotificationInboxItem& InboxRow(engine::RectTransform& content, QuorrixAPIRouter& router) {
    // Measured before the panel exists: once the row is a child of the content, NextTop would
    // count the row's own height and push it down.
    const float top = NextTop(content);
    SceneObject& row = ui::ColouredPanel("NotificationItem", content.transform(),
                                         {0, top, layout::inboxList.width, layout::inboxRowHeight},
                                         layout::inboxRowColour)
                           .sceneObject();
    auto* item = row.AddComponent<NotificationInboxItem>();
    item->apiRouter = &router;
    SceneObject& picture = ui::ColouredPanel("Thumbnail", row.transform(), layout::inboxThumbnail, layout::tabColour)
                               .sceneObject();
    item->thumbnail = picture.AddComponent<engine::RawImage>();
    // The description starts empty, because the builder knows the place of the row but not the
    // notification it will show.
    item->description = &ui::Label("Description", row.transform(), layout::inboxText, "", 15.0f);
    item->checkButton = &ui::Button("CheckButton", row.transform(), layout::inboxButton, "Open");
    return *item;
}

// Returns the title's text and not the panel, so that the caller can write the heading. The place
// is measured first, for the same reason as in InboxRow.
engine::Text& InboxHeader(engine::RectTransform& content) {
    const float top = NextTop(content);
    engine::RectTransform& header =
        ui::Panel("NotificationPanel", content.transform(), {0, top, layout::inboxList.width, layout::inboxHeaderHeight});
    return ui::Label("Title", header.transform(), {16, 6, 300, 30}, "", 20.0f);
}

// Lays out the scroll list, then gives the inbox manager everything it works with: the content to
// fill, the two builders for rows and headers, and the objects to show while it loads, finds
// nothing or has news.
void FillInbox(engine::Transform& page, QuorrixAPIRouter& router) {
    // Coloured so that the wheel scrolls it between the rows as well.
    engine::RectTransform& list = ui::ColouredPanel("InboxList", page, layout::inboxList, layout::backgroundColour);
    // Cuts off the rows that are scrolled past the edges of the list.
    list.sceneObject().AddComponent<engine::RectMask2D>();
    // Starts with no height and no children, so the first row or header lands at 0.
    engine::RectTransform& content = ui::Panel("Content", list.transform(), {0, 0, layout::inboxList.width, 0});
    auto* scroll = list.sceneObject().AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    scroll->content = &content;
    // On an object of its own, which stays active while the page is hidden: pushes that come meanwhile are
    // listed then.
    auto* inbox = SceneObject::Create("NotificationsInbox")->AddComponent<NotificationsInboxManager>();
    inbox->apiRouter = &router;
    inbox->scrollViewContent = &content;
    // The same three measures that NextTop, InboxRow and InboxHeader use. Change them in the
    // layout and not here, or the manager and the rows would disagree about where things stand.
    inbox->spacing = layout::inboxSpacing;
    inbox->rowHeight = layout::inboxRowHeight;
    inbox->headerHeight = layout::inboxHeaderHeight;
    // Holds the router by reference, so the router has to live as long as the inbox can still make
    // rows.
    inbox->notificationItem = [&router](engine::RectTransform& parent) -> NotificationInboxItem& {
        return InboxRow(parent, router);
    };
    inbox->notificationPanel = InboxHeader;
    // Made after the list, so it is drawn over the rows.
    SceneObject& bubble = ui::ColouredPanel("NotificationBubble", page, layout::inboxBubble, layout::redDotColour).sceneObject();
    ui::Label("Text", bubble.transform(), {10, 4, 60, 24}, "New", 16.0f);
    bubble.SetActive(false);
    inbox->notificationBubble = &bubble;
    // This note and the loading line below share one rectangle, so only one of them can be read at
    // a time. Both start hidden.
    inbox->emptyNotificationsWaring =
        &ui::Label("EmptyNotifications", page, layout::pageNote, "You have no notifications yet.", 20.0f).sceneObject();
    inbox->emptyNotificationsWaring->SetActive(false);
    inbox->loading = &ui::Label("Loading", page, layout::pageNote, "Loading...", 20.0f).sceneObject();
    inbox->loading->SetActive(false);
}

// The banner stands on a canvas of its own above the app's, so it outlives the scene like the app's layer.
void BuildBanner() {
    // Canvas, scaler and frame come first, then the panel with its group and slider, and last the
    // scripts that are given the slider.
    SceneObject& canvasObject = engine::NewUiObject("BannerCanvas").sceneObject();
    auto* canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas->sortingOrder = 50;
    auto* scaler = canvasObject.AddComponent<engine::CanvasScaler>();
    // With a match of 1 the scale follows the height alone: on a screen twice frameHeight tall the
    // banner is drawn twice as large, whatever the width.
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {layout::frameWidth, layout::frameHeight};
    scaler->matchWidthOrHeight = 1.0f;
    engine::RectTransform& frame = engine::NewUiObject("BannerFrame", &canvasObject.transform());
    // Keeps the frame in the middle of the screen, so on a wide window the banner stays over the
    // phone column.
    frame.anchorMin = frame.anchorMax = frame.pivot = {0.5f, 0.5f};
    frame.sizeDelta = {layout::frameWidth, layout::frameHeight};

    SceneObject& panel = ui::ColouredPanel("NotificationBanner", frame.transform(), layout::banner, layout::bannerColour)
                             .sceneObject();
    // Hidden where it rests when shown: each push slides it in from above.
    auto* group = panel.AddComponent<engine::CanvasGroup>();
    group->alpha = 0.0f;
    // Being invisible is not enough: without these two lines the hidden banner would still catch
    // taps meant for the page under it.
    group->interactable = false;
    group->blocksRaycasts = false;
    auto* slider = panel.AddComponent<CanvasGroupSlider>();
    slider->slideDirection = CanvasGroupSlider::Direction::Up;
    slider->fade = true;
    // Sits on the canvas object and not on the panel, so it does not depend on the panel being
    // active.
    auto* banner = canvasObject.AddComponent<BannerNotification>();
    banner->notificationBanner = slider;
    banner->title = &ui::Label("Title", panel.transform(), {14, 8, 352, 30}, "", 20.0f);
    banner->description = &ui::Label("Description", panel.transform(), {14, 40, 352, 52}, "", 16.0f);
    // The button is on the panel itself, so the whole banner is the tap area.
    auto* tap = panel.AddComponent<engine::Button>();
    banner->button = tap;
    // Moves the same slider as BannerNotification, so a swipe and a push act on one shared state.
    canvasObject.AddComponent<SwipeUpNotification>()->slider = slider;
}

// The dot is a child of the tab's toggle and moves with it. It comes back hidden, and the caller
// passes it to the script that decides when it shows.
SceneObject& RedDot(const ScreenPage& tab) {
    SceneObject& dot =
        ui::ColouredPanel("RedDot", tab.toggle->transform(), layout::tabRedDot, layout::redDotColour).sceneObject();
    dot.SetActive(false);
    return dot;
}

}  // namespace

// Needs the pages to be built already, since it looks up their sliders and toggles in mainScreens.
// The router and the status data are only referred to, so they have to outlive the objects made
// here.
void BuildNotifications(NavigationController& navigation, QuorrixAPIRouter& router, const FeedPages& feeds,
                        SceneStatusData* sceneStatusData) {
    // The value of the enum is the index into mainScreens, so the pages must have been added in
    // the order of MenuScreens.
    const auto page = [&navigation](MenuScreens screen) -> const ScreenPage& {
        return navigation.mainScreens[static_cast<std::size_t>(screen)];
    };
    auto* push = SceneObject::Create("FirebaseNotifications")->AddComponent<FirebaseNotifications>();
    push->apiRouter = &router;
    push->sceneStatusData = sceneStatusData;
    // The list may be null, and then nothing is subscribed. The event belongs to the class and not
    // to the object made above; the handler holds a plain pointer to the list, which is also named
    // as the owner of the subscription.
    if (ScenesMobileList* scenes = feeds.scenes)
        FirebaseNotifications::OnNotificationRecieved.Subscribe(
            *scenes, [scenes](const NotificationData& record) { scenes->UpdateList(record); });
    FillInbox(page(MenuScreens::Notifications).slider->sceneObject().transform(), router);
    BuildBanner();
    const ScreenPage& notificationsTab = page(MenuScreens::Notifications);
    // The script is on the tab and not on the dot, because the dot starts inactive.
    auto* notificationsDot = notificationsTab.toggle->sceneObject().AddComponent<NotificationsRedDot>();
    notificationsDot->redDotGameObject = &RedDot(notificationsTab);
    const ScreenPage& scenesTab = page(MenuScreens::Scenes);
    auto* scenesDot = scenesTab.toggle->sceneObject().AddComponent<MyScenesRedDot>();
    scenesDot->redDotGameObject = &RedDot(scenesTab);
}

}  // namespace quorrix
