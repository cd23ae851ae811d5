/*
 * Starts push messaging in a fixed order: wait for a login, check the client's dependencies, read
 * the settings, start the client, then subscribe to its events. A failure at any of these steps is
 * logged and ends the routine with no client. Tokens go to the service under the logged-in user,
 * and OnUpdate watches for a change of user. Messages are turned into records, filtered by type,
 * announced to listeners and, if the user opened them, followed to their target.
 */
#include "app/notifications/FirebaseNotifications.h"

#include "app/NavigationController.h"
#include "app/notifications/NotificationActions.h"
#include "engine/core/Log.h"
#include "engine/push/PushDependencyStatus.h"

#include <chrono>
#include <future>
#include <stdexcept>

namespace quorrix {

void FirebaseNotifications::OnStart() { StartRoutine(SubscribeToFirebaseCallbacks()); }

engine::Routine FirebaseNotifications::SubscribeToFirebaseCallbacks() {
    co_await engine::WaitUntil([this] { return apiRouter && apiRouter->LoggedUser().has_value(); });
    std::future<engine::PushDependencyStatus> check;
    try {
        check = engine::CheckPushDependencies();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("The push client's check failed: ") + e.what());
        co_return;
    }
    // Polled with a zero wait so that the main loop goes on while the check runs; the routine's
    // own frame keeps the future alive.
    co_await engine::WaitUntil(
        [&check] { return check.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    const engine::PushDependencyStatus status = check.get();
    if (status != engine::PushDependencyStatus::Available) {
        engine::Log::Warning("Could not resolve all Firebase dependencies: " + engine::ToString(status));
        co_return;
    }
    auto settings = engine::PushSettings::FromSettings();
    if (!settings) {
        engine::Log::Warning("The push client did not start: " + settings.error());
        co_return;
    }
    auto client = engine::PushClient::Start(std::move(*settings));
    if (!client) {
        engine::Log::Warning("The push client did not start: " + client.error());
        co_return;
    }
    // Set only after a successful start, so a filled pointer tells OnUpdate and OnTokenReceived
    // that the client can be used.
    firebase = std::move(*client);
    engine::Log::Info("All Firebase dependencies are resolved");
    firebase->TokenReceived.Subscribe(*this, [this](const std::string& token) { OnTokenReceived(token); });
    firebase->MessageReceived.Subscribe(*this,
                                        [this](const engine::PushMessage& message) { OnMessageReceived(message); });
}

void FirebaseNotifications::OnUpdate() {
    // registeredUser_ stays empty until a first token arrives, and before that there is nothing to
    // register again.
    if (!firebase || !registeredUser_ || !apiRouter) return;
    // The token belongs to whoever is logged in: a new login registers it again.
    const auto& user = apiRouter->LoggedUser();
    // -1 stands for nobody, so even the same user counts as new after a logout: user 7 leaves, the
    // value becomes -1, and 7 differs from it at the next login.
    if (!user) registeredUser_ = -1;
    else if (user->Id() != *registeredUser_) OnTokenReceived(firebase->Token());
}

void FirebaseNotifications::OnTokenReceived(const std::string& token) {
    engine::Log::Info("Received registration token");
    if (!apiRouter) return;
    // Noted before the request goes out, or OnUpdate would send the token again on every frame
    // until the answer came.
    if (const auto& user = apiRouter->LoggedUser()) registeredUser_ = user->Id();
    apiRouter->SendPostNotificationToken(
        token,
        [](const ErrorResponse& error) {
            if (!error.text.empty()) engine::Log::Warning("Notifications Token Error: " + error.text);
        },
        [](const engine::WebRequest&) { engine::Log::Info("Notifications Token Registered!"); });
    if (firebase) firebase->Subscribe("/topics/all");
}

void FirebaseNotifications::OnMessageReceived(const engine::PushMessage& message) {
    engine::Log::Info("Received a new message from: " + message.from);
    std::string data;
    for (const auto& [key, value] : message.data) data += key + ": " + value + "\n";
    engine::Log::Info(data);
    Notify(message);
}

void FirebaseNotifications::Notify(const engine::PushMessage& message) {
    const NotificationData record = NotificationData::FromPushData(message.data);
    engine::Log::Info(record.ToString());
    NotificationType type;
    try {
        // Type() throws for a type it does not know. Dropping the push here, before the event,
        // lets listeners such as the banner and the red dot call Type() without a catch of their
        // own.
        type = record.Type();
    } catch (const std::out_of_range& e) {
        engine::Log::Warning(std::string("A push was dropped: ") + e.what());
        return;
    }
    if (sceneStatusData) sceneStatusData->UpdateScenesIDs(record);
    OnNotificationRecieved.Invoke(record);
    // Set when the user came in through the notification itself, so its target opens at once
    // instead of after a tap on the banner.
    if (!message.notificationOpened) return;
    engine::Log::Info("Notification Opened");
    OpenNotificationTarget(type, NavigationController::Instance());
}

}  // namespace quorrix
