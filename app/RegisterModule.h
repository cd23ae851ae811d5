#pragma once

#include "app/AccountForm.h"

namespace quorrix {

// The registration form: a new account is remembered for the next start and becomes the logged-in user.
class RegisterModule : public AccountForm {
public:
    engine::Event<const ErrorEventArgs&>& OnRegisterFail = OnFail;
    engine::Event<>& OnRegisterAttempt = OnAttempt;
    engine::Event<>& OnRegisterSuccess = OnSuccess;

    engine::Ref<engine::InputField> usernameField;  // the e-mail address
    engine::Ref<engine::InputField> nameField;      // the user name
    engine::Ref<engine::InputField> passwordField;

    engine::Event<>& onRegisterAttempt = onAttempt;
    engine::Event<>& onRegisterSuccess = onSuccess;
    engine::Event<const ErrorResponse&>& onRegisterFail = onFail;

    void Register();
};

}  // namespace quorrix
