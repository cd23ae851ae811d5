#pragma once

#include <string>

namespace engine {

// Implemented by a component that takes the host's messages addressed to its object.
class HostMessageReceiver {
public:
    virtual ~HostMessageReceiver() = default;
    // Handles the message on the main loop; false when it is not one of this component's messages.
    virtual bool ReceiveHostMessage(const std::string& message, const std::string& arg) = 0;
};

}  // namespace engine
