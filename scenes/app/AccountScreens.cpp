#include "app/LoginModule.h"
#include "app/RegisterModule.h"
#include "app/ResetPasswordModule.h"
#include "app/SkipLoginCheck.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/app/AppWidgets.h"
#include "scenes/app/SceneBuilders.h"

namespace quorrix {

namespace {

using engine::SceneObject;
namespace layout = app_layout;
namespace widgets = app_widgets;

// The parts every form has: the test-backend label and the error label.
void AddFormLabels(AccountForm& form, QuorrixAPIRouter& router) {
    engine::Transform& panel = form.sceneObject().transform();
    form.router = &router;
    engine::Text& backend = widgets::Label("BackendLabel", panel, layout::backendLabel, "Test backend", 18.0f);
    backend.color = {1.0f, 0.75f, 0.2f, 1.0f};
    form.backendLabel = &backend.sceneObject();
    engine::Text& error = widgets::Label("ErrorMessage", panel, layout::errorLabel, "", 18.0f);
    error.color = {1.0f, 0.45f, 0.45f, 1.0f};
    error.richText = false;
    form.errorMessage = &error;
    form.onFail.Subscribe(form, [&form](const ErrorResponse& e) { form.SetErrorMessage(e); });
}

// Switches from one form to another.
void Link(engine::Button& button, SceneObject& from, SceneObject& to) {
    button.onClick.Subscribe(button, [&from, &to] {
        from.SetActive(false);
        to.SetActive(true);
    });
}

}  // namespace

void AccountScreens::ShowLoginForm() const {
    for (engine::Transform* form : root->transform().children())
        if (form->sceneObject().GetComponent<AccountForm>()) form->sceneObject().SetActive(false);
    login->sceneObject().SetActive(true);
}

AccountScreens BuildAccountScreens(engine::Transform& frame, QuorrixAPIRouter& router) {
    engine::Transform& screens = widgets::FullPanel("AccountScreens", frame).transform();

    SceneObject& loginPanel = widgets::FullPanel("LoginForm", screens).sceneObject();
    widgets::Header(loginPanel.transform(), layout::formHeader, layout::loginHeaderColour, "Log in");
    auto* login = loginPanel.AddComponent<LoginModule>();
    login->usernameField = &widgets::Field("UsernameField", loginPanel.transform(), layout::firstField, "E-mail", false);
    login->passwordField = &widgets::Field("PasswordField", loginPanel.transform(), layout::secondField, "Password", true);
    AddFormLabels(*login, router);
    engine::Button& loginButton = widgets::Button("LoginButton", loginPanel.transform(), layout::mainButton, "Log in");
    loginButton.onClick.Subscribe(*login, [login] { login->Login(); });
    login->passwordField->onSubmit.Subscribe(*login, [login](const std::string&) { login->Login(); });
    engine::Button& toRegister =
        widgets::Button("ToRegisterButton", loginPanel.transform(), layout::firstLink, "Create an account");
    engine::Button& toReset =
        widgets::Button("ToResetButton", loginPanel.transform(), layout::secondLink, "Forgot your password?");

    SceneObject& registerPanel = widgets::FullPanel("RegisterForm", screens).sceneObject();
    widgets::Header(registerPanel.transform(), layout::formHeader, layout::registerHeaderColour, "Create an account");
    auto* registration = registerPanel.AddComponent<RegisterModule>();
    registration->usernameField =
        &widgets::Field("UsernameField", registerPanel.transform(), layout::firstField, "E-mail", false);
    registration->nameField =
        &widgets::Field("NameField", registerPanel.transform(), layout::secondField, "User name", false);
    registration->passwordField =
        &widgets::Field("PasswordField", registerPanel.transform(), layout::thirdField, "Password", true);
    AddFormLabels(*registration, router);
    engine::Button& registerButton =
        widgets::Button("RegisterButton", registerPanel.transform(), layout::mainButton, "Register");
    registerButton.onClick.Subscribe(*registration, [registration] { registration->Register(); });
    Link(widgets::Button("BackButton", registerPanel.transform(), layout::firstLink, "Back to log in"), registerPanel,
         loginPanel);

    SceneObject& resetPanel = widgets::FullPanel("ResetPasswordForm", screens).sceneObject();
    widgets::Header(resetPanel.transform(), layout::formHeader, layout::resetHeaderColour, "Reset password");
    auto* reset = resetPanel.AddComponent<ResetPasswordModule>();
    reset->usernameField = &widgets::Field("UsernameField", resetPanel.transform(), layout::firstField, "E-mail", false);
    AddFormLabels(*reset, router);
    engine::Button& resetButton =
        widgets::Button("ResetButton", resetPanel.transform(), layout::mainButton, "Send reset link");
    resetButton.onClick.Subscribe(*reset, [reset] { reset->ResetPassword(); });
    Link(widgets::Button("BackButton", resetPanel.transform(), layout::firstLink, "Back to log in"), resetPanel,
         loginPanel);
    engine::Text& resetSent = widgets::Label("ResetSent", resetPanel.transform(), layout::errorLabel,
                                             "A link to reset the password is on its way to that address.", 18.0f);
    resetSent.sceneObject().SetActive(false);
    reset->onResetAttempt.Subscribe(resetSent, [&resetSent] { resetSent.sceneObject().SetActive(false); });
    reset->onResetSuccess.Subscribe(resetSent, [&resetSent] { resetSent.sceneObject().SetActive(true); });
    reset->onResetFail.Subscribe(resetSent, [&resetSent](const ErrorResponse&) { resetSent.sceneObject().SetActive(false); });

    Link(toRegister, loginPanel, registerPanel);
    Link(toReset, loginPanel, resetPanel);

    SceneObject& loading = widgets::ColouredPanel("Loading", screens, layout::loadingPanel, layout::buttonColour)
                               .sceneObject();
    widgets::Label("Text", loading.transform(), {0, 20, 320, 40}, "Logging in...", 22.0f).horizontalAlignment =
        engine::HorizontalAlignment::Center;
    loading.SetActive(false);

    // The auto-login check shows the login form when there is nothing to replay.
    for (SceneObject* form : {&loginPanel, &registerPanel, &resetPanel}) form->SetActive(false);
    SceneObject* check = SceneObject::Create("SkipLoginCheck", &screens);
    check->SetActive(false);
    auto* skip = check->AddComponent<SkipLoginCheck>();
    skip->loginModule = login;
    skip->loading = &loading;
    check->SetActive(true);
    return {&screens.sceneObject(), login, registration};
}

}  // namespace quorrix
