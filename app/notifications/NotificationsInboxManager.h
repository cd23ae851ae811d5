#pragma once

#include "api/QuorrixAPIRouter.h"
#include "app/NotificationData.h"
#include "common/SingletonRef.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

namespace quorrix {

class NotificationInboxItem;

// The notifications page: the user's notifications as the service keeps them, one row at a time under a
// section header; fetched once logged in, again when a push arrives while the page is shown, or when the page
// opens with the list out of date. A push that comes while another page is shown is listed under "Today",
// with the bubble, until the user has seen the page and left it.
class NotificationsInboxManager : public SingletonRef<NotificationsInboxManager> {
public:
    // Which section a record is added to.
    enum class NotificationType { newNotification = 0, readNotification = 1 };

    engine::Ref<QuorrixAPIRouter> apiRouter;
    engine::Ref<engine::SceneObject> emptyNotificationsWaring;
    engine::Ref<engine::SceneObject> loading;
    engine::Ref<engine::RectTransform> scrollViewContent;
    engine::Ref<engine::SceneObject> notificationBubble;
    float spacing = 0.0f;
    // The row and the section header, made under the content, with their heights.
    std::function<NotificationInboxItem&(engine::RectTransform& content)> notificationItem;
    float rowHeight = 0.0f;
    std::function<engine::Text&(engine::RectTransform& content)> notificationPanel;
    float headerHeight = 0.0f;

    std::vector<NotificationData> notifications_new;
    std::vector<NotificationData> notifications_old;
    engine::Ref<engine::Text> todayTimeLabel;
    engine::Ref<engine::Text> readTimeLabel;
    engine::RoutineHandle loadNotifications;
    bool reloadList = true;
    int notificationsLenght = 0;

    void LoadNotifications();
    void GetNotificationsSucess(const std::string& body);
    void GetNotificationsFailed(const std::string& text);
    void ClearContent(bool clearLists);
    void CreateNotification(const NotificationData& record, NotificationType type);
    void UpdateContentHeight();
    // Lists the record under "Today" with the bubble shown, or under "Read", and builds the rows again.
    void AddNotificationToList(const NotificationData& record, NotificationType type);
    // The "Today" records join the front of "Read"; the rows go (the next opening fetches the list) and the
    // bubble hides.
    void ChangeNewNotificationsToRead();
    void EnableBuble(bool shown);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    engine::Routine PopulateNotificationsContent();
    engine::Routine WaitForLogin();

    bool shown_ = false;  // the notifications page is the one open
};

}  // namespace quorrix
