#include "core/ShowErrorMessage.h"

#include "engine/core/Log.h"

namespace quorrix {

void ShowErrorMessage(const std::string& body) {
    // The modal layer takes this over once it exists; until then the message goes to the log.
    engine::Log::Error("Message \"Error\": " + body);
}

}  // namespace quorrix
