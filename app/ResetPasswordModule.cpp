/*
 * Checks the typed address, announces the attempt and turns the service's answer into the success
 * or fail event.
 */
#include "app/ResetPasswordModule.h"

namespace quorrix {

void ResetPasswordModule::ResetPassword() {
    const std::string email = TextOf(usernameField);
    if (email.empty()) return Fail("Please type in the desired email address");
    if (email.find('@') == std::string::npos) return Fail("Please type in a valid email address");
    OnResetAttempt.Invoke();
    if (!router) return Fail("No connection to the service is set up.");
    // The form may be gone when the answer comes; then neither event fires, as both callbacks test
    // this reference first.
    const engine::Ref<ResetPasswordModule> self(this);
    router->SendRecoverPasswordRequest(
        email,
        [self](const ErrorResponse& error) {
            if (self) self->OnResetFail.Invoke(ErrorEventArgs(error));
        },
        [self](const engine::WebRequest&) {
            if (self) self->OnResetSuccess.Invoke();
        });
}

}  // namespace quorrix
