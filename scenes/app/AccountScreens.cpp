/*
 * Builds the login, registration and password-reset forms as sibling panels under one root and
 * wires their buttons to the form modules. The links between forms switch one panel off and
 * another on, and ShowLoginForm goes back to the login form whichever one was open. All three
 * panels start hidden, and the SkipLoginCheck object is activated last, when everything it refers
 * to exists. The caller gets the root with the login and registration modules, so that it can
 * react to their events and hide or show the forms as a whole.
 */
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
namespace ui = app_widgets;

// The parts every form has: the test-backend label and the error label.
void AddFormLabels(AccountForm& form, QuorrixAPIRouter& router) {
    // The labels are placed on the form's own panel, so the form component must already have been
    // added to that panel.
    engine::Transform& panel = form.sceneObject().transform();
    // Only the router's address is taken, so the router has to outlive the forms.
    form.router = &router;
    engine::Text& backend = ui::Label("BackendLabel", panel, layout::backendLabel, "Test backend", 18.0f);
    backend.color = {1.0f, 0.75f, 0.2f, 1.0f};
    form.backendLabel = &backend.sceneObject();
    engine::Text& error = ui::Label("ErrorMessage", panel, layout::errorLabel, "", 18.0f);
    error.color = {1.0f, 0.45f, 0.45f, 1.0f};
    // With rich text off, any tags in an error message appear as plain characters instead of
    // formatting the label.
    error.richText = false;
    form.errorMessage = &error;
    form.onFail.Subscribe(form, [&form](const ErrorResponse& e) { form.SetErrorMessage(e); });
}

// Switches from one form to another.
void Link(engine::Button& button, SceneObject& from, SceneObject& to) {
    // The handler holds references to both panels, so they must live as long as the button can be
    // clicked.
    button.onClick.Subscribe(button, [&from, &to] {
        from.SetActive(false);
        to.SetActive(true);
    });
}

}  // namespace

// Hides the root's children that carry an AccountForm, then shows the login panel. The loading
// panel and the auto-login check are also children of the root but have no such component, so
// their state is left alone. Coming from registration, for example, the registration panel goes
// off and the login panel comes on.
void AccountScreens::ShowLoginForm() const {
    for (engine::Transform* form : root->transform().children())
        if (form->sceneObject().GetComponent<AccountForm>()) form->sceneObject().SetActive(false);
    login->sceneObject().SetActive(true);
}

AccountScreens BuildAccountScreens(engine::Transform& frame, QuorrixAPIRouter& router) {
    engine::Transform& screens = ui::FullPanel("AccountScreens", frame).transform();

    SceneObject& loginPanel = ui::FullPanel("LoginForm", screens).sceneObject();
    ui::Header(loginPanel.transform(), layout::formHeader, layout::loginHeaderColour, "Log in");
    auto* login = loginPanel.AddComponent<LoginModule>();
    login->usernameField = &ui::Field("UsernameField", loginPanel.transform(), layout::firstField, "E-mail", false);
    login->passwordField = &ui::Field("PasswordField", loginPanel.transform(), layout::secondField, "Password", true);
    AddFormLabels(*login, router);
    engine::Button& loginButton = ui::Button("LoginButton", loginPanel.transform(), layout::mainButton, "Log in");
    loginButton.onClick.Subscribe(*login, [login] { login->Login(); });
    // Submitting the password field takes the same path as the button, so both call Login().
    login->passwordField->onSubmit.Subscribe(*login, [login](const std::string&) { login->Login(); });
    // This link and the next are created here but connected near the end, because the panels they
    // lead to do not exist yet.
    engine::Button& toRegister =
        ui::Button("ToRegisterButton", loginPanel.transform(), layout::firstLink, "Create an account");
    engine::Button& toReset =
        ui::Button("ToResetButton", loginPanel.transform(), layout::secondLink, "Forgot your password?");

    SceneObject& registerPanel = ui::FullPanel("RegisterForm", screens).sceneObject();
    ui::Header(registerPanel.transform(), layout::formHeader, layout::registerHeaderColour, "Create an account");
    auto* registration = registerPanel.AddComponent<RegisterModule>();
    registration->usernameField =
        &ui::Field("UsernameField", registerPanel.transform(), layout::firstField, "E-mail", false);
    registration->nameField =
        &ui::Field("NameField", registerPanel.transform(), layout::secondField, "User name", false);
    // Registration uses all three field slots: the last ends at 320 + 48 = 368, which leaves 32
    // units above the main button at 400.
    registration->passwordField =
        &ui::Field("PasswordField", registerPanel.transform(), layout::thirdField, "Password", true);
    AddFormLabels(*registration, router);
    engine::Button& registerButton =
        ui::Button("RegisterButton", registerPanel.transform(), layout::mainButton, "Register");
    registerButton.onClick.Subscribe(*registration, [registration] { registration->Register(); });
    // This link can be connected at once, since the login panel has already been built.
    Link(ui::Button("BackButton", registerPanel.transform(), layout::firstLink, "Back to log in"), registerPanel,
         loginPanel);

    SceneObject& resetPanel = ui::FullPanel("ResetPasswordForm", screens).sceneObject();
    ui::Header(resetPanel.transform(), layout::formHeader, layout::resetHeaderColour, "Reset password");
    auto* reset = resetPanel.AddComponent<ResetPasswordModule>();
    reset->usernameField = &ui::Field("UsernameField", resetPanel.transform(), layout::firstField, "E-mail", false);
    AddFormLabels(*reset, router);
    engine::Button& resetButton =
        ui::Button("ResetButton", resetPanel.transform(), layout::mainButton, "Send reset link");
    resetButton.onClick.Subscribe(*reset, [reset] { reset->ResetPassword(); });
    Link(ui::Button("BackButton", resetPanel.transform(), layout::firstLink, "Back to log in"), resetPanel,
         loginPanel);
    // This note takes the same rectangle as the form's error label, so the two must not show
    // together. It starts hidden, and only a successful request shows it.
    engine::Text& resetSent = ui::Label("ResetSent", resetPanel.transform(), layout::errorLabel,
                                             "A link to reset the password is on its way to that address.", 18.0f);
    resetSent.sceneObject().SetActive(false);
    // Hiding the note at each attempt keeps an earlier success from being read as the answer to a
    // new request.
    reset->onResetAttempt.Subscribe(resetSent, [&resetSent] { resetSent.sceneObject().SetActive(false); });
    reset->onResetSuccess.Subscribe(resetSent, [&resetSent] { resetSent.sceneObject().SetActive(true); });
    reset->onResetFail.Subscribe(resetSent, [&resetSent](const ErrorResponse&) { resetSent.sceneObject().SetActive(false); });

    Link(toRegister, loginPanel, registerPanel);
    Link(toReset, loginPanel, resetPanel);

    SceneObject& loading = ui::ColouredPanel("Loading", screens, layout::loadingPanel, layout::buttonColour)
                               .sceneObject();
    // The text box is 40 high and starts 20 down in a panel 80 high, which leaves 20 above and
    // below it.
    ui::Label("Text", loading.transform(), {0, 20, 320, 40}, "Logging in...", 22.0f).horizontalAlignment =
        engine::HorizontalAlignment::Center;
    loading.SetActive(false);

    // The auto-login check shows the login form when there is nothing to replay.
    for (SceneObject* form : {&loginPanel, &registerPanel, &resetPanel}) form->SetActive(false);
    SceneObject* check = SceneObject::Create("SkipLoginCheck", &screens);
    // The object stays inactive until both fields are set, so the check first becomes active with
    // its login module and loading panel in place.
    check->SetActive(false);
    auto* skip = check->AddComponent<SkipLoginCheck>();
    skip->loginModule = login;
    skip->loading = &loading;
    check->SetActive(true);
    // The reset module is not handed out; its own events are handled above.
    return {&screens.sceneObject(), login, registration};
}

}  // namespace quorrix
