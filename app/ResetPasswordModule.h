#pragma once

#include "app/AccountForm.h"

namespace quorrix {

// The password reset form: asks the service to mail a reset link to the address typed.
class ResetPasswordModule : public AccountForm {
public:
    engine::Event<const ErrorEventArgs&>& OnResetFail = OnFail;
    engine::Event<>& OnResetAttempt = OnAttempt;
    engine::Event<>& OnResetSuccess = OnSuccess;

    engine::Ref<engine::InputField> usernameField;  // the e-mail address

    engine::Event<>& onResetAttempt = onAttempt;
    engine::Event<>& onResetSuccess = onSuccess;
    ErrorResponseEvent& onResetFail = onFail;

    void ResetPassword();
};

}  // namespace quorrix
