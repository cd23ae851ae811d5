/*
 * Keeps the inbox as two lists, pushes received since the last load and older notifications, and
 * builds its rows from them. Loading waits for a login, asks the service and replaces both lists
 * with the answer. Rows are built by a routine held in loadNotifications, which is stopped before
 * a new build starts. Leaving the page moves the new records to the read list and removes the
 * rows, so the next opening loads again.
 */
#include "app/notifications/NotificationsInboxManager.h"

#include "app/MenuScreens.h"
#include "app/NavigationController.h"
#include "app/notifications/FirebaseNotifications.h"
#include "app/notifications/NotificationInboxItem.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <exception>

namespace quorrix {
namespace {

// Gives the service's unnamed array a field name, so that the record reader can fill it.
struct Notifications {
    std::vector<NotificationData> notifications;
    static constexpr auto JsonFields() { return std::make_tuple(engine::JsonField{"notifications", &Notifications::notifications}); }
};

void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void NotificationsInboxManager::OnCreate() {
    RegisterInstance();
    NavigationController::OnScreenOpen.Subscribe(*this, [this](MenuScreens page) {
        // Worked out before shown_ is overwritten, since it needs the previous state to tell
        // leaving the page from moving between other pages.
        const bool left = shown_ && page != MenuScreens::Notifications;
        shown_ = page == MenuScreens::Notifications;
        if (left) ChangeNewNotificationsToRead();
        if (!shown_) return;
        const std::size_t built = scrollViewContent ? scrollViewContent->transform().childCount() : 0;
        // The extra 1 is a section header: 10 notifications need at least 11 children. An empty
        // inbox has 0 children, fewer than 1, so it is asked for again at each opening.
        if (reloadList || built < static_cast<std::size_t>(notificationsLenght) + 1) LoadNotifications();
    });
    FirebaseNotifications::OnNotificationRecieved.Subscribe(*this, [this](const NotificationData& record) {
        const NavigationController* navigation = NavigationController::Instance();
        // With the page open the whole list is fetched again; otherwise the push is kept locally
        // and lights the bubble.
        if (navigation && navigation->ActiveScreen() == MenuScreens::Notifications) LoadNotifications();
        else AddNotificationToList(record, NotificationType::newNotification);
    });
}

void NotificationsInboxManager::OnStart() { LoadNotifications(); }

void NotificationsInboxManager::LoadNotifications() {
    try {
        StartRoutine(WaitForLogin());
        // Comes after the start of the routine, so a throw there does not leave the loading sign
        // on.
        SetShown(loading, true);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("The notifications cannot be loaded: ") + e.what());
    }
}

engine::Routine NotificationsInboxManager::WaitForLogin() {
    // Also guarantees that apiRouter is set for the call below.
    co_await engine::WaitUntil([this] { return apiRouter && apiRouter->LoggedUser().has_value(); });
    // The answer can arrive after this object is gone, so both callbacks test the reference first.
    const engine::Ref<NotificationsInboxManager> self(this);
    apiRouter->SendGetUserNotifications(
        [self](const ErrorResponse& error) {
            if (self) self->GetNotificationsFailed(error.text);
        },
        [self](const engine::WebRequest& response) {
            if (self) self->GetNotificationsSucess(response.Text());
        });
}

void NotificationsInboxManager::GetNotificationsFailed(const std::string& text) {
    engine::Log::Warning("The notifications list failed: " + text);
    ClearContent(true);
    SetShown(emptyNotificationsWaring, true);
    SetShown(loading, false);
}

void NotificationsInboxManager::GetNotificationsSucess(const std::string& body) {
    // An answer that arrives while the inbox is hidden is ignored, and reloadList keeps its value.
    if (!sceneObject().activeInHierarchy()) return;
    reloadList = false;
    // A build still running from the old lists would add its rows among the new ones.
    StopRoutine(loadNotifications);
    Notifications list;
    // The service answers with a bare array.
    if (const engine::Status read = engine::OverwriteFromJson("{\"notifications\":" + body + "}", list); !read) {
        return GetNotificationsFailed("the notifications list cannot be read: " + read.error());
    }
    // Pushes gathered under "Today" are dropped as well: the service's answer replaces both lists.
    ClearContent(true);
    notificationsLenght = static_cast<int>(list.notifications.size());
    notifications_old = list.notifications;
    // Rows are built from front to back, so the last record of the answer is shown first.
    std::reverse(notifications_old.begin(), notifications_old.end());
    loadNotifications = StartRoutine(PopulateNotificationsContent());
    SetShown(emptyNotificationsWaring, list.notifications.empty());
    SetShown(loading, false);
}

void NotificationsInboxManager::ClearContent(bool clearLists) {
    if (scrollViewContent) {
        // Taken out of the list at once: destruction waits for the end of the frame, and new rows follow.
        engine::Transform& content = scrollViewContent->transform();
        // The loop ends because each child is detached; destruction alone would leave the count
        // unchanged until the end of the frame.
        while (content.childCount() > 0) {
            engine::SceneObject& child = content.GetChild(content.childCount() - 1)->sceneObject();
            child.SetActive(false);
            child.transform().SetParent(nullptr, false);
            engine::SceneObject::Destroy(child);
        }
    }
    if (clearLists) {
        notifications_new.clear();
        notifications_old.clear();
    }
}

engine::Routine NotificationsInboxManager::PopulateNotificationsContent() {
    co_await engine::EndOfFrame();
    // Removes the rows but keeps the records, which are about to be built again.
    ClearContent(false);
    // Builds one section, reading its list by reference and checking the size again after each
    // wait, so records added or cleared meanwhile change where it stops.
    const auto section = [this](const std::vector<NotificationData>& records, const char* header,
                                engine::Ref<engine::Text>& label) -> engine::Routine {
        for (std::size_t i = 0; i < records.size(); ++i) {
            // The header is made together with the first record, so an empty section has none.
            if (i == 0 && notificationPanel && scrollViewContent) {
                label = &notificationPanel(*scrollViewContent);
                label->text = header;
            }
            CreateNotification(records[i], NotificationType::readNotification);
            // Spreads the work over several frames: 20 rows take about a second.
            co_await engine::WaitSeconds(0.05);
        }
    };
    co_await section(notifications_new, "Today", todayTimeLabel);
    co_await section(notifications_old, "Read", readTimeLabel);
    SetShown(emptyNotificationsWaring, notifications_new.empty() && notifications_old.empty());
}

void NotificationsInboxManager::AddNotificationToList(const NotificationData& record, NotificationType type) {
    if (type == NotificationType::newNotification) {
        notifications_new.push_back(record);
        EnableBuble(true);
    } else {
        notifications_old.push_back(record);
    }
    // The whole list is built anew, as the added record may belong to a section that is already
    // finished.
    StopRoutine(loadNotifications);
    loadNotifications = StartRoutine(PopulateNotificationsContent());
}

// The "Today" list is emptied too, or its records would be listed twice at the next build.
void NotificationsInboxManager::ChangeNewNotificationsToRead() {
    std::vector<NotificationData> read = std::move(notifications_new);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    notifications_new.clear();
    // The new records go ahead of those already read.
    read.insert(read.end(), notifications_old.begin(), notifications_old.end());
    notifications_old = std::move(read);
    StopRoutine(loadNotifications);
    // With the rows gone, the child count falls below the number expected in OnCreate, which makes
    // the next opening load the list.
    ClearContent(false);
    EnableBuble(false);
}

void NotificationsInboxManager::EnableBuble(bool shown) { SetShown(notificationBubble, shown); }

void NotificationsInboxManager::CreateNotification(const NotificationData& record, NotificationType) {
    if (!notificationItem || !scrollViewContent) return;
    notificationItem(*scrollViewContent).Setup(record);
    // The height comes from the full lists, not the rows built so far, so it has its final value
    // from the first row on.
    UpdateContentHeight();
}

void NotificationsInboxManager::UpdateContentHeight() {
    if (!scrollViewContent) return;
    // True when a section takes up any height, and so needs room for its header.
    const auto counted = [](float height, std::size_t count) { return height * static_cast<float>(count) > 0.0f; };
    const std::size_t rows = notifications_new.size() + notifications_old.size();
    const int headers = int(counted(rowHeight, notifications_new.size())) + int(counted(rowHeight, notifications_old.size()));
    scrollViewContent->sizeDelta.y = 0.0f;
    // With rows of 100, headers of 40 and spacing of 10, 2 new and 3 read records give 5 * 110 + 2
    // * 50 = 650.
    scrollViewContent->sizeDelta.y = static_cast<float>(rows) * (rowHeight + spacing) +
                                     static_cast<float>(headers) * (headerHeight + spacing);
}

}  // namespace quorrix
