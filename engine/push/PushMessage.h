#pragma once

#include "engine/core/Result.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// One push as the service publishes it: a JSON object {"from": sender, "data": {text: text, ...},
// "notification_opened": flag}; "from" and the flag may be left out.
struct PushMessage {
    // Anything longer is refused unread.
    static constexpr std::size_t maximumSize = 64 * 1024;

    std::string from;
    std::map<std::string, std::string> data;
    // The user reached the app by tapping the system's notification of this push.
    bool notificationOpened = false;

    static Result<PushMessage> Parse(std::string_view payload);
};

}  // namespace engine
