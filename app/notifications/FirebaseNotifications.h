#pragma once

#include "api/QuorrixAPIRouter.h"
#include "app/NotificationData.h"
#include "app/feeds/SceneStatusData.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/push/PushClient.h"
#include "engine/scene/Behaviour.h"

#include <memory>
#include <optional>
#include <string>

namespace quorrix {

// The app's side of push messaging: once a user is logged in it starts the push client, registers the
// device's token with the service (again for each user who logs in later) and subscribes to "/topics/all".
// Each push becomes one NotificationData, announced on the main loop to the whole app.
class FirebaseNotifications : public engine::Behaviour {
public:
    static inline engine::Event<const NotificationData&> OnNotificationRecieved;

    engine::Ref<QuorrixAPIRouter> apiRouter;
    // The status sets of the user's scans, updated by each push before it is announced (none: not kept).
    engine::Ref<SceneStatusData> sceneStatusData;
    // The push client, once its dependencies were found.
    std::unique_ptr<engine::PushClient> firebase;

    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const engine::PushMessage& message);
    void Notify(const engine::PushMessage& message);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Routine SubscribeToFirebaseCallbacks();

    // The user the token was last registered for: another login registers it again.
    std::optional<int> registeredUser_;
};

}  // namespace quorrix
