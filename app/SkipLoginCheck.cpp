/*
 * Drives the login form through its events: OnCreate subscribes, OnStart either starts a login or
 * shows the form, and the outcome arrives in the handlers. After a successful login the
 * subscriptions stay until this object is destroyed.
 */
#include "app/SkipLoginCheck.h"

#include "app/LoginModule.h"
#include "app/SavedLogin.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace quorrix {

void SkipLoginCheck::OnCreate() {
    if (!loginModule) loginModule = engine::FindObjectOfType<LoginModule>(true);
    if (!loginModule) {
        engine::Log::Warning("No LoginModule object could be found");
        // OnStart returns on this flag; without it, it would go on to use the form that was not
        // found.
        unsubscribed = true;
        return;
    }
    attemptHandler_ = loginModule->OnLoginAttempt.Subscribe(*this, [this] { SetLoading(true); });
    successHandler_ = loginModule->OnLoginSuccess.Subscribe(*this, [this] { SetLoading(false); });
    failHandler_ = loginModule->OnLoginFail.Subscribe(*this, [this](const ErrorEventArgs&) { ShowLoginMenu(); });
}

void SkipLoginCheck::OnStart() {
    if (unsubscribed) return;
    const engine::Result<std::optional<std::string>> password = SavedLogin::Password();
    // A failed read and an empty password both count as no saved login.
    const bool saved = password.ok() && password->has_value() && !password->value().empty();
    if (saved && !SavedLogin::Username().empty()) {
        // The form is still hidden: it gets the saved values first, and its own start then makes no second try.
        loginModule->FillFromSavedLogin();
        loginModule->Login();
        return;
    }
    Unsubscribe();
    loginModule->sceneObject().SetActive(true);
}

void SkipLoginCheck::ShowLoginMenu() {
    SetLoading(false);
    // From here the person uses the form directly, and its later attempts must no longer switch
    // this indicator.
    Unsubscribe();
    if (loginModule) loginModule->sceneObject().SetActive(true);
}

void SkipLoginCheck::Unsubscribe() {
    if (unsubscribed) return;
    // Set before the handlers go, so a later call from OnDestroy does nothing.
    unsubscribed = true;
    if (!loginModule) return;
    loginModule->OnLoginAttempt.Unsubscribe(attemptHandler_);
    loginModule->OnLoginSuccess.Unsubscribe(successHandler_);
    loginModule->OnLoginFail.Unsubscribe(failHandler_);
}

void SkipLoginCheck::SetLoading(bool shown) const {
    if (loading) loading->SetActive(shown);
}

}  // namespace quorrix
