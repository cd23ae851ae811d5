#pragma once

#include "engine/core/Result.h"

#include <string>

namespace engine {

// Where the push client finds its broker: the settings "push_broker" (host:port), "push_ca_bundle" (a PEM
// file of trusted certificates: the connection then uses TLS), "push_username" and "push_password".
struct PushSettings {
    std::string host;
    int port = 0;
    std::string caBundle;
    std::string username;
    std::string password;

    // Fails when no broker is named or a setting cannot be used, saying which.
    static Result<PushSettings> FromSettings();
};

}  // namespace engine
