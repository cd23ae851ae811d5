/*
 * Switches one dot object on and off from two app-wide events, a received push and an opened
 * screen.
 */
#include "app/notifications/MyScenesRedDot.h"

#include "app/NavigationController.h"
#include "app/notifications/FirebaseNotifications.h"
#include "app/notifications/NotificationActions.h"
#include "engine/scene/SceneObject.h"

namespace quorrix {

void MyScenesRedDot::OnCreate() {
    FirebaseNotifications::OnNotificationRecieved.Subscribe(*this, [this](const NotificationData& record) {
        // Type() can throw, but Notify drops pushes of unknown type before this event is raised.
        if (ChangesSceneState(record.Type()) && redDotGameObject) redDotGameObject->SetActive(true);
    });
    NavigationController::OnScreenOpen.Subscribe(*this, [this](MenuScreens page) {
        if (page == MenuScreens::Scenes && redDotGameObject) redDotGameObject->SetActive(false);
    });
}

}  // namespace quorrix
