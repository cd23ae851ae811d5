#pragma once

#include <optional>
#include <string>

#include "engine/core/Result.h"

namespace quorrix {

// The login kept for the next start: the e-mail address as the preference "username", the password in the
// protected credential storage under "password".
class SavedLogin {
public:
    static constexpr const char* usernameKey = "username";
    static constexpr const char* passwordName = "password";

    static std::string Username();
    // Nothing when none is saved; a failure when the storage cannot be read.
    static engine::Result<std::optional<std::string>> Password();
    // A login that cannot be remembered still stands: the reason goes to the log. Without a keyring the
    // person is told, when a new password is kept, that it is kept outside one.
    static void Save(const std::string& username, const std::string& password);
    static void Clear();
};

}  // namespace quorrix
