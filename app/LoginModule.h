#pragma once

#include <vector>

#include "app/AccountForm.h"
#include "engine/core/Routine.h"

namespace quorrix {

class FollowAnchor;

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
    std::vector<engine::Ref<FollowAnchor>> anchors;

    engine::Event<>& onLoginAttempt = onAttempt;
    engine::Event<>& onLoginSuccess = onSuccess;
    ErrorResponseEvent& onLoginFail = onFail;
    engine::Event<> onLogout;

    LoginModule();

    void Login();
    void Logout();
    // Four frames on, the panels slide back unless one of the fields has taken the focus meanwhile.
    void RestoreIfNoneSelected();
    // The saved e-mail address and password into the fields; a password that cannot be read is shown as
    // the error and leaves the field empty.
    void FillFromSavedLogin();

protected:
    void OnStart() override;

private:
    engine::Routine RestoreAfterFrames();

    bool attempted_ = false;
};

}  // namespace quorrix
