#pragma once

#include <map>
#include <string>

namespace testing_support {

// The service's side of pushes: publishes one message to the broker, logged in as its service user, over a
// connection of its own for each message (so a broker that restarted between two is no matter).
class PushPublisher {
public:
    PushPublisher(std::string address, std::string user, std::string password);

    // The push as the service sends it: the data dictionary and the opened-from-notification flag.
    static std::string Payload(const std::map<std::string, std::string>& data, bool opened = false);
    // True once the broker has taken it.
    bool Publish(const std::string& topic, const std::string& payload) const;

private:
    std::string host_;
    int port_;
    std::string user_, password_;
};

}  // namespace testing_support
