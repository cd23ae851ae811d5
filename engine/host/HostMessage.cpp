/*
 * Checks a host line step by step and turns it into a HostMessage; the first failed check gives
 * the reason HostChannel logs. Other members are ignored.
 */
#include "engine/host/HostMessage.h"

#include <nlohmann/json.hpp>

namespace engine {

Result<HostMessage> HostMessage::Parse(std::string_view line) {
    // With exceptions off, bad JSON comes back as a discarded value, so that is tested first.
    const nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
    if (parsed.is_discarded()) return Fail("not valid JSON");
    if (!parsed.is_object()) return Fail("not a JSON object");
    const auto name = parsed.find("message");
    if (name == parsed.end() || !name->is_string()) return Fail("no \"message\" text");
    HostMessage message{name->get<std::string>(), {}};
    if (const auto arg = parsed.find("arg"); arg != parsed.end()) {
        if (!arg->is_string()) return Fail("\"arg\" is not a text");
        message.arg = arg->get<std::string>();
    }
    return message;
}

}  // namespace engine
