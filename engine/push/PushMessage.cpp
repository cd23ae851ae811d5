/*
 * Turns a raw payload into a PushMessage, or into an error that names the first thing wrong.
 * Checks run from cheap to detailed: size, JSON syntax, then each field's type. A push is taken
 * whole or not at all.
 */
#include "engine/push/PushMessage.h"

#include <nlohmann/json.hpp>

namespace engine {

Result<PushMessage> PushMessage::Parse(std::string_view payload) {
    // Exactly 65536 bytes still pass.
    if (payload.size() > maximumSize)
        return Fail("the push is " + std::to_string(payload.size()) + " bytes, more than " +
                    std::to_string(maximumSize));
    // The false turns exceptions off; broken JSON comes back as a discarded value instead.
    const nlohmann::json parsed = nlohmann::json::parse(payload, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return Fail("the push is not a JSON object");
    PushMessage message;
    const auto from = parsed.find("from");
    if (from != parsed.end()) {
        // A field left out keeps its default, but one present as null is refused.
        if (!from->is_string()) return Fail("the push's \"from\" is not a text");
        message.from = from->get<std::string>();
    }
    const auto opened = parsed.find("notification_opened");
    if (opened != parsed.end()) {
        if (!opened->is_boolean()) return Fail("the push's \"notification_opened\" is not a flag");
        message.notificationOpened = opened->get<bool>();
    }
    const auto data = parsed.find("data");
    // Unlike the other fields, data is required, though an empty object will do.
    if (data == parsed.end() || !data->is_object()) return Fail("the push has no \"data\" object");
    for (const auto& [key, value] : data->items()) {
        // Numbers and flags are not converted: {"n": 5} refuses the push, {"n": "5"} passes.
        if (!value.is_string()) return Fail("the push's data \"" + key + "\" is not a text");
        message.data.emplace(key, value.get<std::string>());
    }
    return message;
}

}  // namespace engine
