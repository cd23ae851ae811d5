#pragma once

#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

// A named message from the host with its one text argument.
struct HostMessage {
    std::string message;
    std::string arg;

    // Reads one input line, {"message": name, "arg": text}; an absent "arg" is an empty text.
    // Fails with the reason when the line is not such an object.
    static Result<HostMessage> Parse(std::string_view line);
};

}  // namespace engine
