#pragma once

#include "engine/core/Event.h"
#include "engine/core/Result.h"
#include "engine/push/PushMessage.h"
#include "engine/push/PushSettings.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

struct mosquitto;
struct mosquitto_message;

namespace engine {

// The push messaging client: an MQTT connection to the broker whose client id is the registration token.
// The service publishes each push to the token's own topic and to the topics the client subscribed to.
// The connection runs on the library's thread and comes back by itself after the broker went away; what
// it receives is handed to the main loop, where the events are raised in arrival order.
class PushClient {
public:
    // The token's topic at the broker.
    static std::string TopicOfToken(const std::string& token);

    // Connects with the device's token, made once and kept in the preferences.
    static Result<std::unique_ptr<PushClient>> Start(PushSettings settings);
    static Result<std::unique_ptr<PushClient>> Start(PushSettings settings, std::string token);
    PushClient(const PushClient&) = delete;
    PushClient& operator=(const PushClient&) = delete;
    ~PushClient();

    const std::string& Token() const { return token_; }
    // Subscribes now, and again after each reconnection; the outcome is not reported.
    void Subscribe(const std::string& topic);

    // The registration token, once the first connection stands.
    Event<const std::string&> TokenReceived;
    Event<const PushMessage&> MessageReceived;

private:
    PushClient(std::string token, mosquitto* client);
    static void OnConnect(mosquitto* client, void* self, int code);
    static void OnDisconnect(mosquitto* client, void* self, int code);
    static void OnMessage(mosquitto* client, void* self, const mosquitto_message* message);
    // The connection's thread: the library's loop, and a new connection whenever it gives up.
    void RunConnection();
    // Runs `work` on the main loop unless this client has ended by then.
    void PostToMainLoop(std::function<void(PushClient&)> work);

    std::string token_;
    mosquitto* client_;
    // Read by posted work on the main loop: reset when the client ends, so late work finds nothing.
    std::shared_ptr<PushClient*> self_;
    std::mutex topicsMutex_;
    std::set<std::string> topics_;
    bool tokenReported_ = false;  // the connection's thread only
    std::mutex stopMutex_;
    std::condition_variable stopRequested_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine
