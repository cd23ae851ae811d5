/*
 * Turns each announced push into a sliding banner and a fresh set of tap actions. One routine
 * fills the texts and times the banner, while the button's listeners are replaced so that a tap
 * acts on the latest push only.
 */
#include "app/notifications/BannerNotification.h"

#include "app/NavigationController.h"
#include "app/notifications/FirebaseNotifications.h"
#include "app/notifications/NotificationActions.h"
#include "engine/os/Vibration.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "overlays/CanvasGroupSlider.h"

namespace quorrix {

void BannerNotification::OnCreate() {
    // An object that fails to register does not subscribe, so it shows no second banner for the
    // same push.
    if (!RegisterInstance()) return;
    FirebaseNotifications::OnNotificationRecieved.Subscribe(*this, [this](const NotificationData& record) {
        OnFirebaseNotificationReceived(record);
    });
}

void BannerNotification::OnFirebaseNotificationReceived(const NotificationData& record) {
    StartRoutine(Show(record));
    SetupOnClickActions(record);
}

// The record is taken by value, because the routine goes on after the caller's reference may have
// ended.
engine::Routine BannerNotification::Show(NotificationData record) {
    engine::Vibration::Vibrate();
    if (title) title->text = record.msg_title;
    if (description) description->text = record.body;
    if (notificationBanner) notificationBanner->TransitionToActive();
    co_await engine::WaitSeconds(shownSeconds);
    // A tap may have closed the banner already, so it slides out only if still active.
    if (notificationBanner && notificationBanner->IsActive()) notificationBanner->TransitionToInactive();
}

void BannerNotification::SetupOnClickActions(const NotificationData& record) {
    // Without this, a tap would also open the targets of earlier pushes.
    RemoveButtonListeners();
    if (!button) return;
    button->onClick.Subscribe(*this, [this] {
        if (notificationBanner) notificationBanner->TransitionToInactive([this] { RemoveButtonListeners(); });
    });
    // Pushes of an unknown type never reach the banner.
    const NotificationType type = record.Type();
    button->onClick.Subscribe(*this, [type] { OpenNotificationTarget(type, NavigationController::Instance()); });
}

void BannerNotification::RemoveButtonListeners() {
    if (button) button->onClick.Clear();
}

}  // namespace quorrix
