#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

// The protected credential storage: secrets by name in the desktop keyring (the Secret Service, through
// libsecret). Where no keyring answers, a file of mode 0600 in the persistent data folder takes its place,
// and the first use says once in the log that it is unprotected. Secrets are never logged.
class CredentialStorage {
public:
    // Nothing when no secret of that name is kept; a failure when the store cannot be read or is damaged.
    static Result<std::optional<std::string>> Get(std::string_view name);
    static Status Set(std::string_view name, std::string_view secret);
    // Deleting a secret that is not kept succeeds.
    static Status Delete(std::string_view name);

    // Whether secrets go to the keyring (false: to the private file).
    static bool IsProtected();
    // Where the secrets go when no keyring answers.
    static std::filesystem::path FallbackFile();
    // Asks again whether a keyring answers (tests that start or stop one).
    static void Reset();
};

}  // namespace engine
