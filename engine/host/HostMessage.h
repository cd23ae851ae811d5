#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A named message from the host with its one text argument.
struct HostMessage {
    std::string message;
    std::string arg;

    // Reads one input line, {"message": name, "arg": text}; an absent "arg" is an empty text.
    // Gives nothing, with the reason in `error`, when the line is not such an object.
    static std::optional<HostMessage> Parse(std::string_view line, std::string& error);
};

}  // namespace engine
