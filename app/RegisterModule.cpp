/*
 * Rejects an incomplete form or an address without '@' before the attempt event, then sends the
 * request and turns its answer into the success or fail event.
 */
#include "app/RegisterModule.h"

namespace quorrix {

void RegisterModule::Register() {
    const std::string email = TextOf(usernameField), name = TextOf(nameField), password = TextOf(passwordField);
    if (email.empty() || password.empty() || name.empty())
        return Fail("Please fill all fields before attempting to register");
    if (email.find('@') == std::string::npos) return Fail("Please type in a valid email address");
    OnRegisterAttempt.Invoke();
    if (!router) return Fail("No connection to the service is set up.");
    const engine::Ref<RegisterModule> self(this);
    router->SendRegisterRequest(
        name, email, password,
        [self](const ErrorResponse& error) {
            if (self) self->OnRegisterFail.Invoke(ErrorEventArgs(error));
        },
        [self, email, password](const engine::WebRequest& response) {
            // An answer counts as success only once TakeLogin accepts it; the captured copies are
            // what was sent, whatever the fields hold by now.
            if (self && self->TakeLogin(email, password, response.Text())) self->OnRegisterSuccess.Invoke();
        });
}

}  // namespace quorrix
