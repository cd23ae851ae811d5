/*
 * Keeps the two halves of a login in two stores, written and deleted one after the other, so one
 * half can exist without the other.
 */
#include "app/SavedLogin.h"

#include "engine/core/Log.h"
#include "engine/storage/CredentialStorage.h"
#include "engine/storage/Preferences.h"
#include "overlays/ModalCanvas.h"

namespace quorrix {

std::string SavedLogin::Username() { return engine::Preferences::GetString(usernameKey); }

engine::Result<std::optional<std::string>> SavedLogin::Password() {
    return engine::CredentialStorage::Get(passwordName);
}

void SavedLogin::Save(const std::string& username, const std::string& password) {
    engine::Preferences::SetString(usernameKey, username);
    // The replayed login is already kept: nothing to write, nothing to tell again.
    const engine::Result<std::optional<std::string>> kept = Password();
    // A failed read falls through to the write, as does a missing or different password. The name
    // is written before this return, so it is updated even when the password is unchanged.
    if (kept.ok() && *kept == password) return;
    if (engine::Status saved = engine::CredentialStorage::Set(passwordName, password); !saved) {
        engine::Log::Warning("The login cannot be remembered: " + saved.error());
    } else if (!engine::CredentialStorage::IsProtected()) {
        ModalCanvas::Instance().ShowPopupNotify(
            "No keyring answers: the login is remembered in a private file, not in the keyring.", 5.0f);
    }
}

void SavedLogin::Clear() {
    // The name goes first, so even if the password cannot be deleted, SkipLoginCheck finds no
    // complete login.
    engine::Preferences::DeleteKey(usernameKey);
    if (engine::Status deleted = engine::CredentialStorage::Delete(passwordName); !deleted)
        engine::Log::Warning("The saved password cannot be deleted: " + deleted.error());
}

}  // namespace quorrix
