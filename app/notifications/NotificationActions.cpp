/*
 * Maps a notification type to a page or link, in one place for the banner, the inbox rows and
 * pushes opened from outside the app.
 */
#include "app/notifications/NotificationActions.h"

#include "app/AppLinks.h"
#include "app/NavigationController.h"
#include "app/OpenURL.h"

namespace quorrix {

void OpenNotificationTarget(NotificationType type, NavigationController* navigation) {
    switch (type) {
        case NotificationType::NeedPayUpload:
        case NotificationType::NeedPayDownload:
        case NotificationType::SceneFailed:
        case NotificationType::PreviewIsReady:
        case NotificationType::LimitedResult:
        case NotificationType::UploadCompleted:
            // Page targets need the controller and do nothing when it is null; the link targets
            // work without it.
            if (navigation) navigation->SetMyUploadsToggleActive();
            return;
        case NotificationType::UpdateApp:
            return OpenURL::OpenLink(OpenURL::storeScheme + AppLinks::FromSettings().applicationId);
        case NotificationType::SuccessSharedTwitter: return OpenURL::OpenLink(AppLinks::FromSettings().twitter);
        case NotificationType::ErrorSharedTwitter:
            if (navigation) navigation->SetNotificationsToggleActive();
            return;
        // The path is appended as it stands, so the website setting has to end with a slash.
        case NotificationType::PostUpdates: return OpenURL::OpenLink(AppLinks::FromSettings().website + "changelog/");
    }
}

bool ChangesSceneState(NotificationType type) {
    // The payment types and LimitedResult are left out, although they open the same page.
    return type == NotificationType::SceneFailed || type == NotificationType::PreviewIsReady ||
           type == NotificationType::UploadCompleted;
}

}  // namespace quorrix
