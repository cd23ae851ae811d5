#pragma once

#include <vector>

#include "app/AccountForm.h"
#include "engine/core/Routine.h"

namespace quorrix {

class FollowAnchor;

// The registration form: a new account is remembered for the next start and becomes the logged-in user.
class RegisterModule : public AccountForm {
public:
    engine::Event<const ErrorEventArgs&>& OnRegisterFail = OnFail;
    engine::Event<>& OnRegisterAttempt = OnAttempt;
    engine::Event<>& OnRegisterSuccess = OnSuccess;

    engine::Ref<engine::InputField> usernameField;  // the e-mail address
    engine::Ref<engine::InputField> nameField;      // the user name
    engine::Ref<engine::InputField> passwordField;
    std::vector<engine::Ref<FollowAnchor>> anchors;

    engine::Event<>& onRegisterAttempt = onAttempt;
    engine::Event<>& onRegisterSuccess = onSuccess;
    ErrorResponseEvent& onRegisterFail = onFail;

    void Register();
    // At the end of the frame, the panels slide back unless one of the fields has the focus.
    void RestoreIfNoneSelected();

private:
    engine::Routine RestoreAtEndOfFrame();
};

}  // namespace quorrix
