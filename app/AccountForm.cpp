/*
 * Carries the steps that account forms share, from a typed login to the events others listen to.
 * The constructor's subscriptions pass every plain event on to its inspector twin, so a failure
 * raised through Fail reaches both. TakeLogin stores the login, reads the answer into a UserInfo
 * and hands that to the router.
 */
#include "app/AccountForm.h"

#include "app/SavedLogin.h"
#include "engine/json/JsonRecord.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace quorrix {

AccountForm::AccountForm() {
    OnAttempt.Subscribe(*this, [this] { onAttempt.Invoke(); });
    OnSuccess.Subscribe(*this, [this] { onSuccess.Invoke(); });
    OnFail.Subscribe(*this, [this](const ErrorEventArgs& args) { onFail.Invoke(args.Error()); });
}

void AccountForm::OnStart() {
    if (backendLabel) backendLabel->SetActive(router && router->Backend() == BackendSetting::Test);
    if (errorMessage) errorMessage->sceneObject().SetActive(false);
}

void AccountForm::SetErrorMessage(const ErrorResponse& error) {
    if (!errorMessage) return;
    errorMessage->text = error.Text();
    errorMessage->sceneObject().SetActive(true);
}

void AccountForm::Fail(const std::string& text) {
    ErrorResponse error;
    error.text = text;
    OnFail.Invoke(ErrorEventArgs(std::move(error)));
}

bool AccountForm::TakeLogin(const std::string& email, const std::string& password, const std::string& answer) {
    SavedLogin::Save(email, password);
    engine::Result<UserInfo> user = engine::FromJson<UserInfo>(answer);
    if (!user) {
        Fail("The service's answer cannot be read: " + user.error());
        return false;
    }
    // Needs a router: LoginModule checks for one before it sends the request that leads here.
    router->SetLoggedUser(std::move(*user));
    return true;
}

std::string AccountForm::TextOf(const engine::Ref<engine::InputField>& field) { return field ? field->text() : ""; }

}  // namespace quorrix
