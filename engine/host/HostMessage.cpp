#include "engine/host/HostMessage.h"

#include <nlohmann/json.hpp>

namespace engine {

std::optional<HostMessage> HostMessage::Parse(std::string_view line, std::string& error) {
    const nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
    if (parsed.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!parsed.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    const auto name = parsed.find("message");
    if (name == parsed.end() || !name->is_string()) {
        error = "no \"message\" text";
        return std::nullopt;
    }
    HostMessage message{name->get<std::string>(), {}};
    if (const auto arg = parsed.find("arg"); arg != parsed.end()) {
        if (!arg->is_string()) {
            error = "\"arg\" is not a text";
            return std::nullopt;
        }
        message.arg = arg->get<std::string>();
    }
    return message;
}

}  // namespace engine
