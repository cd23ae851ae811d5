#pragma once

#include "app/AccountForm.h"

namespace quorrix {

// The login form. Its start step fills the fields from the saved login and, with a saved password, logs in
// by itself unless a login was already tried with those values (the auto-login check starts one first).
class LoginModule : public AccountForm {
public:
    engine::Event<const ErrorEventArgs&>& OnLoginFail = OnFail;
    engine::Event<>& OnLoginAttempt = OnAttempt;
    engine::Event<>& OnLoginSuccess = OnSuccess;
    engine::Event<> OnLogout;

    engine::Ref<engine::InputField> usernameField;  // the e-mail address
    engine::Ref<engine::InputField> passwordField;

    engine::Event<>& onLoginAttempt = onAttempt;
    engine::Event<>& onLoginSuccess = onSuccess;
    engine::Event<const ErrorResponse&>& onLoginFail = onFail;
    engine::Event<> onLogout;

    LoginModule();

    void Login();
    void Logout();
    // The saved e-mail address and password into the fields; a password that cannot be read is shown as
    // the error and leaves the field empty.
    void FillFromSavedLogin();

protected:
    void OnStart() override;

private:
    bool attempted_ = false;
};

}  // namespace quorrix
