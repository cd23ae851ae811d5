#include "app/SavedLogin.h"

#include "engine/core/Log.h"
#include "engine/storage/CredentialStorage.h"
#include "engine/storage/Preferences.h"

namespace quorrix {

std::string SavedLogin::Username() { return engine::Preferences::GetString(usernameKey); }

engine::Result<std::optional<std::string>> SavedLogin::Password() {
    return engine::CredentialStorage::Get(passwordName);
}

void SavedLogin::Save(const std::string& username, const std::string& password) {
    engine::Preferences::SetString(usernameKey, username);
    if (engine::Status saved = engine::CredentialStorage::Set(passwordName, password); !saved)
        engine::Log::Warning("The login cannot be remembered: " + saved.error());
}

void SavedLogin::Clear() {
    engine::Preferences::DeleteKey(usernameKey);
    if (engine::Status deleted = engine::CredentialStorage::Delete(passwordName); !deleted)
        engine::Log::Warning("The saved password cannot be deleted: " + deleted.error());
}

}  // namespace quorrix
