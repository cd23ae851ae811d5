#include "engine/host/HostCall.h"

#include <nlohmann/json.hpp>

namespace engine {

std::string HostCall::ToJsonLine() const {
    nlohmann::ordered_json line;
    line["call"] = method;
    line["class"] = className;
    line["args"] = nlohmann::ordered_json::array();
    for (const HostArgument& arg : args)
        std::visit([&](const auto& value) { line["args"].push_back(value); }, arg);
    // Replace invalid UTF-8 rather than throw: a call must never break on a text it carries.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace engine
