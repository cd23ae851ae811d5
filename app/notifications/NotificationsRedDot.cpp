/*
 * A received notification shows the dot and opening the Notifications screen hides it, so a push
 * that arrives while that page is already open leaves the dot lit until its next opening.
 */
#include "app/notifications/NotificationsRedDot.h"

#include "app/NavigationController.h"
#include "app/notifications/FirebaseNotifications.h"
#include "engine/scene/SceneObject.h"

namespace quorrix {

void NotificationsRedDot::OnCreate() {
    FirebaseNotifications::OnNotificationRecieved.Subscribe(*this, [this](const NotificationData&) {
        if (redDotGameObject) redDotGameObject->SetActive(true);
    });
    NavigationController::OnScreenOpen.Subscribe(*this, [this](MenuScreens page) {
        if (page == MenuScreens::Notifications && redDotGameObject) redDotGameObject->SetActive(false);
    });
}

}  // namespace quorrix
