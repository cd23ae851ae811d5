#pragma once

#include "app/NotificationType.h"

namespace quorrix {

class NavigationController;

// Where a notification of each type takes the user: the my-scenes page for the scan's states, the store for
// an update, the service's social-network page (setting "link_twitter") for a share, the notifications page
// for a failed share, the web site's changelog ("link_website" + "changelog/") for news.
void OpenNotificationTarget(NotificationType type, NavigationController* navigation);

// The types whose push changes a scan's state.
bool ChangesSceneState(NotificationType type);

}  // namespace quorrix
