/*
 * Sends one message to an MQTT broker and waits until the broker confirms it. Each Publish makes,
 * connects and destroys its own client, so no connection state passes from one message to the
 * next.
 */
#include "tests/support/PushPublisher.h"

#include <mosquitto.h>
#include <nlohmann/json.hpp>

#include <chrono>

namespace testing_support {

PushPublisher::PushPublisher(std::string address, std::string user, std::string password)
    : host_(address.substr(0, address.rfind(':'))),
      port_(std::stoi(address.substr(address.rfind(':') + 1))),
      user_(std::move(user)),
      password_(std::move(password)) {
    mosquitto_lib_init();
}

std::string PushPublisher::Payload(const std::map<std::string, std::string>& data, bool opened) {
    return nlohmann::json{{"from", "quorrix-service"}, {"data", data}, {"notification_opened", opened}}.dump();
}

bool PushPublisher::Publish(const std::string& topic, const std::string& payload) const {
    mosquitto* client = mosquitto_new(nullptr, true, nullptr);
    if (!client) return false;
    bool published = false;
    mosquitto_user_data_set(client, &published);
    // At quality of service 1 this callback runs once the broker has acknowledged the message, not
    // when it is merely sent. It sets `published` through the user data pointer.
    mosquitto_publish_callback_set(client, [](mosquitto*, void* done, int) { *static_cast<bool*>(done) = true; });
    mosquitto_username_pw_set(client, user_.c_str(), password_.c_str());
    if (mosquitto_connect(client, host_.c_str(), port_, 10) == MOSQ_ERR_SUCCESS &&
        mosquitto_publish(client, nullptr, topic.c_str(), static_cast<int>(payload.size()), payload.data(), 1,
                          false) == MOSQ_ERR_SUCCESS) {
        // The deadline only guards against a hang.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // mosquitto_loop does the network work on this thread, so the callback can only run in
        // here; each turn waits at most 100 ms.
        while (!published && std::chrono::steady_clock::now() < deadline)
            if (mosquitto_loop(client, 100, 1) != MOSQ_ERR_SUCCESS) break;
        mosquitto_disconnect(client);
    }
    mosquitto_destroy(client);
    return published;
}

}  // namespace testing_support
