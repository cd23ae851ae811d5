/*
 * Keeps an MQTT connection alive on its own thread and carries what arrives there to the main
 * loop. Start configures the library's client completely before the thread runs; from then on
 * RunConnection drives the network loop, which calls OnConnect and OnMessage. Those touch shared
 * state briefly and hand the rest to PostToMainLoop, so events and logging happen on the main
 * loop. The topic set is shared between threads under topicsMutex_, and the stop flag under
 * stopMutex_. The client must end on the main loop's thread, because posted work reads *self_
 * there without a lock.
 */
#include "engine/push/PushClient.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/push/MessagingLibrary.h"
#include "engine/storage/Preferences.h"

#include <mosquitto.h>

#include <chrono>
#include <random>
#include <string_view>
#include <vector>

namespace engine {
namespace {

constexpr const char* tokenPreference = "push_registration_token";
constexpr int keepAliveSeconds = 30;

// Draws 32 hex digits, which is 128 bits. The remainder by 16 favours no digit, as the device's
// range is a multiple of 16.
std::string NewToken() {
    std::random_device device;
    static constexpr char hex[] = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < 32; ++i) token += hex[device() % 16];
    return token;
}

std::string DeviceToken() {
    std::string token = Preferences::GetString(tokenPreference);
    if (token.empty()) {
        token = NewToken();
        Preferences::SetString(tokenPreference, token);
    }
    return token;
}

}  // namespace

std::string PushClient::TopicOfToken(const std::string& token) { return "/devices/" + token; }

Result<std::unique_ptr<PushClient>> PushClient::Start(PushSettings settings) {
    return Start(std::move(settings), DeviceToken());
}

Result<std::unique_ptr<PushClient>> PushClient::Start(PushSettings settings, std::string token) {
    if (!StartMessagingLibrary()) return Fail("the messaging library did not start");
    // The true asks for a clean session: the broker keeps no subscriptions between connections,
    // which is why OnConnect sends them again. The user data is null because the PushClient does
    // not exist yet.
    mosquitto* client = mosquitto_new(token.c_str(), true, nullptr);
    if (!client) return Fail("the push client cannot be made");
    // From here the PushClient owns the library's client, so the failure returns below release it
    // through the destructor.
    std::unique_ptr<PushClient> push(new PushClient(std::move(token), client));
    mosquitto_user_data_set(client, push.get());
    if (!settings.username.empty() &&
        mosquitto_username_pw_set(client, settings.username.c_str(),
                                  settings.password.empty() ? nullptr : settings.password.c_str()) != MOSQ_ERR_SUCCESS)
        return Fail("the push login cannot be set");
    if (!settings.caBundle.empty() &&
        mosquitto_tls_set(client, settings.caBundle.c_str(), nullptr, nullptr, nullptr, nullptr) != MOSQ_ERR_SUCCESS)
        return Fail("the push connection's certificates cannot be used: " + settings.caBundle);
    // Waits between 1 and 5 seconds before reconnecting; false makes the delay grow linearly
    // instead of exponentially.
    mosquitto_reconnect_delay_set(client, 1, 5, false);
    mosquitto_connect_callback_set(client, &PushClient::OnConnect);
    mosquitto_disconnect_callback_set(client, &PushClient::OnDisconnect);
    mosquitto_message_callback_set(client, &PushClient::OnMessage);
    // A broker that is away now is tried again by the library's loop.
    const int connected = mosquitto_connect_async(client, settings.host.c_str(), settings.port, keepAliveSeconds);
    // MOSQ_ERR_ERRNO stands for a failed system call, as when nothing answers at the host, so it
    // does not end the start; other codes, such as the one for invalid parameters, do.
    if (connected != MOSQ_ERR_SUCCESS && connected != MOSQ_ERR_ERRNO)
        return Fail(std::string("the push broker cannot be reached: ") + mosquitto_strerror(connected));
    // Tells the library that its client is used from several threads, since the loop runs on a
    // thread it did not start itself.
    mosquitto_threaded_set(client, true);
    push->thread_ = std::thread([raw = push.get()] { raw->RunConnection(); });
    return push;
}

PushClient::PushClient(std::string token, mosquitto* client)
    : token_(std::move(token)), client_(client), self_(std::make_shared<PushClient*>(this)) {
    // The device's own topic is in the set before any connection, so OnConnect subscribes to it
    // like the others.
    topics_.insert(TopicOfToken(token_));
}

// The order matters: posted work is cut off first, then the flag and the disconnect get
// RunConnection out of its wait or its loop, and the library's client is destroyed after the join,
// when the thread can no longer use it.
PushClient::~PushClient() {
    *self_ = nullptr;
    {
        std::lock_guard lock(stopMutex_);
        stopping_ = true;
    }
    stopRequested_.notify_all();
    mosquitto_disconnect(client_);
    if (thread_.joinable()) thread_.join();
    mosquitto_destroy(client_);
}

void PushClient::RunConnection() {
    for (;;) {
        // Returns when the client leaves, or when no connection could be made at all (the library's own
        // reconnection covers only a connection that stood once).
        mosquitto_loop_forever(client_, 1000, 1);
        std::unique_lock lock(stopMutex_);
        // Pauses up to a second between attempts, but wakes at once when the destructor sets
        // stopping_.
        if (stopRequested_.wait_for(lock, std::chrono::seconds(1), [this] { return stopping_; })) return;
        // A reconnection can block, and the destructor needs this mutex to set its flag.
        lock.unlock();
        mosquitto_reconnect(client_);
    }
}

// The topic is stored before it is sent: if the connection is away, the send fails but OnConnect
// finds the topic later. A repeated topic is stored once. The 1 is the quality of service, at
// least once, so a push may arrive twice.
void PushClient::Subscribe(const std::string& topic) {
    {
        std::lock_guard lock(topicsMutex_);
        topics_.insert(topic);
    }
    mosquitto_subscribe(client_, nullptr, topic.c_str(), 1);
}

void PushClient::PostToMainLoop(std::function<void(PushClient&)> work) {
    // The work holds its own share of self_, so the pointer it checks outlives the client.
    MainThreadQueue::Post([self = self_, work = std::move(work)] {
        if (*self) work(**self);
    });
}

void PushClient::OnConnect(mosquitto* client, void* data, int code) {
    auto& push = *static_cast<PushClient*>(data);
    if (code != 0) {
        push.PostToMainLoop([code](PushClient&) {
            Log::Warning(std::string("The push broker refused the connection: ") + mosquitto_connack_string(code));
        });
        return;
    }
    // Copied so that the mutex is not held during calls into the library.
    std::vector<std::string> topics;
    {
        std::lock_guard lock(push.topicsMutex_);
        topics.assign(push.topics_.begin(), push.topics_.end());
    }
    for (const std::string& topic : topics) mosquitto_subscribe(client, nullptr, topic.c_str(), 1);
    // Later reconnections subscribe again but do not raise TokenReceived a second time.
    const bool first = !push.tokenReported_;
    push.tokenReported_ = true;
    push.PostToMainLoop([first](PushClient& self) {
        Log::Info("Connected to the push broker");
        if (first) self.TokenReceived.Invoke(self.token_);
    });
}

void PushClient::OnDisconnect(mosquitto*, void* data, int code) {
    // Zero: this client asked to leave.
    if (code == 0) return;
    static_cast<PushClient*>(data)->PostToMainLoop(
        [](PushClient&) { Log::Warning("The push broker went away; connecting again"); });
}

void PushClient::OnMessage(mosquitto*, void* data, const mosquitto_message* message) {
    auto& push = *static_cast<PushClient*>(data);
    // Parsed here rather than on the main loop because the library frees the message after the
    // callback returns; the posted work carries its own copy of the contents.
    Result<PushMessage> parsed =
        PushMessage::Parse(std::string_view(static_cast<const char*>(message->payload),
                                            static_cast<std::size_t>(message->payloadlen)));
    if (!parsed) {
        // The topic is not named: the device's own one holds the token.
        push.PostToMainLoop(
            [reason = parsed.error()](PushClient&) { Log::Warning("A push was dropped: " + reason); });
        return;
    }
    push.PostToMainLoop([received = std::move(*parsed)](PushClient& self) { self.MessageReceived.Invoke(received); });
}

}  // namespace engine
