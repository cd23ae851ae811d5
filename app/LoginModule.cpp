/*
 * Takes a login from the typed or saved values to the router and reports the outcome through
 * events. OnStart fills the form and may call Login; a good answer goes to TakeLogin, and success
 * is raised only once that has set the user. The OnLogin events are references to the base form's,
 * so the inherited inspector events fire too.
 */
#include "app/LoginModule.h"

#include "app/SavedLogin.h"
#include "engine/os/Screen.h"
#include "engine/ui/InputField.h"

namespace quorrix {

LoginModule::LoginModule() {
    OnLogout.Subscribe(*this, [this] { onLogout.Invoke(); });
}

void LoginModule::OnStart() {
    AccountForm::OnStart();
    engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
    if (attempted_) return;
    FillFromSavedLogin();
    if (!TextOf(passwordField).empty()) Login();
}

void LoginModule::FillFromSavedLogin() {
    if (usernameField) usernameField->SetText(SavedLogin::Username());
    engine::Result<std::optional<std::string>> password = SavedLogin::Password();
    if (passwordField) passwordField->SetText(password.ok() ? password->value_or("") : "");
    if (!password) {
        ErrorResponse error;
        error.text = "The saved login cannot be used: " + password.error();
        SetErrorMessage(error);
    }
}

void LoginModule::Login() {
    // Set before the checks, so that even a refused try keeps OnStart from refilling the fields.
    attempted_ = true;
    const std::string username = TextOf(usernameField), password = TextOf(passwordField);
    if (username.empty() || password.empty()) return Fail("Not all fields have been filled.");
    if (username.find('@') == std::string::npos) return Fail("Please type a valid email address.");
    // Raised before the router check, so a listener hears of the attempt before that failure.
    OnLoginAttempt.Invoke();
    if (!router) return Fail("No connection to the service is set up.");
    // The form may be gone when the answer comes.
    const engine::Ref<LoginModule> self(this);
    router->SendLoginRequest(
        username, password,
        [self](const ErrorResponse& error) {
            if (self) self->OnLoginFail.Invoke(ErrorEventArgs(error));
        },
        [self, username, password](const engine::WebRequest& response) {
            if (self && self->TakeLogin(username, password, response.Text())) self->OnLoginSuccess.Invoke();
        });
}

void LoginModule::Logout() {
    SavedLogin::Clear();
    if (passwordField) passwordField->SetText("");
    if (usernameField) usernameField->SetText("");
    // The router is told before OnLogout is raised, so listeners run after the user has been taken
    // away.
    if (router) router->SetLoggedUser(std::nullopt);
    OnLogout.Invoke();
}

}  // namespace quorrix
