/*
 * Drives the login, registration and password reset forms against the fake service and checks
 * their events, the saved login and the router's user. A test makes a form, gives it the router
 * and input fields, has Events watch it and submits it. Input errors are raised inside the
 * submitting call, while answers from the service need Finish to run frames. The counters in
 * Events are shared by the forms of a test, so they are reset before another submission is judged.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/LoginModule.h"
#include "app/RegisterModule.h"
#include "app/ResetPasswordModule.h"
#include "app/SavedLogin.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObject.h"
#include "tests/app/AppFixture.h"

namespace app_test {
namespace {

using quorrix::ErrorResponse;

// Makes an input field on a UI object of its own, already holding the text. The scene object holds
// the component, so the reference stays usable after this function returns.
engine::InputField& Field(const std::string& text) {
    auto* field = engine::NewUiObject("Field").sceneObject().AddComponent<engine::InputField>();
    field->SetText(text);
    return *field;
}

// What a form raised.
struct Events {
    int attempts = 0, successes = 0, failures = 0;
    ErrorResponse error;

    // The handlers point at this Events object, so it must outlive the form's use. Assigning a
    // fresh value to it resets the counts and keeps the subscriptions working.
    void Watch(quorrix::AccountForm& form) {
        form.onAttempt.Subscribe([this] { ++attempts; });
        form.onSuccess.Subscribe([this] { ++successes; });
        form.onFail.Subscribe([this](const ErrorResponse& e) {
            ++failures;
            error = e;
        });
    }
};

class AccountFormsTest : public AppTest {
protected:
    // Builds a login form that is wired and watched but not yet submitted, so a test can add its
    // own subscriptions before calling Login.
    quorrix::LoginModule& Login(const std::string& email, const std::string& password) {
        auto& login = Make<quorrix::LoginModule>("LoginForm");
        login.router = router.get();
        login.usernameField = &Field(email);
        login.passwordField = &Field(password);
        events.Watch(login);
        return login;
    }

    // Runs until the form raised success or failure.
    void Finish() {
        // Either result ends the wait, so each test still has to check which of the two it got.
        RunUntil([this] { return events.successes + events.failures > 0; });
    }

    Events events;
};

TEST_F(AccountFormsTest, EachFormRefusesIncompleteInputWithItsOwnTextAndSendsNothing) {
    struct Case {
        const char* form;
        std::vector<std::string> fields;  // e-mail, then the user name and password where the form has them
        const char* text;
    };
    // Rows with an empty address expect the text about missing fields, not the one about a bad
    // address, so emptiness is checked first. For example \"\" with a name and password is
    // incomplete, while \"abc\" with both filled in is an invalid address.
    const Case cases[] = {
        {"login", {"", ""}, "Not all fields have been filled."},
        {"login", {"tester@example.com", ""}, "Not all fields have been filled."},
        {"login", {"abc", "pw"}, "Please type a valid email address."},
        {"register", {"", "name", "pw"}, "Please fill all fields before attempting to register"},
        {"register", {"a@b", "", "pw"}, "Please fill all fields before attempting to register"},
        {"register", {"abc", "name", "pw"}, "Please type in a valid email address"},
        {"reset", {""}, "Please type in the desired email address"},
        {"reset", {"abc"}, "Please type in a valid email address"},
    };
    for (const Case& c : cases) {
        // Forms from earlier rows stay subscribed to the same object, but only the newest one is
        // submitted, so each count starts at zero and should end at one.
        events = {};
        const std::string form = c.form;
        if (form == "login") {
            Login(c.fields[0], c.fields[1]).Login();
        } else if (form == "register") {
            auto& registration = Make<quorrix::RegisterModule>("RegisterForm");
            registration.router = router.get();
            registration.usernameField = &Field(c.fields[0]);
            registration.nameField = &Field(c.fields[1]);
            registration.passwordField = &Field(c.fields[2]);
            events.Watch(registration);
            registration.Register();
        } else {
            auto& reset = Make<quorrix::ResetPasswordModule>("ResetForm");
            reset.router = router.get();
            reset.usernameField = &Field(c.fields[0]);
            events.Watch(reset);
            reset.ResetPassword();
        }
        // No frame has run since the submission, so the failure must have been raised within the
        // call itself.
        EXPECT_EQ(events.failures, 1) << c.text;
        // A refused form never counts as an attempt: validation comes before onAttempt.
        EXPECT_EQ(events.attempts, 0) << c.text;
        // Only the record's text is filled.
        EXPECT_EQ(events.error.text, c.text);
        EXPECT_EQ(events.error.Text(), c.text);
        EXPECT_TRUE(events.error.message.empty() && events.error.code.empty());
    }
    // A request sent by mistake would need frames to reach the service, so some are run before the
    // list is expected to be empty.
    testing_support::StepFrames(5);
    EXPECT_TRUE(service->Received().empty());
}

TEST_F(AccountFormsTest, ALoginIsSavedAndHandedToTheClientAndLogoutForgetsIt) {
    auto& login = Login("tester@example.com", "tester-password");
    int logouts = 0;
    login.onLogout.Subscribe([&] { ++logouts; });
    login.Login();
    // Raised during Login itself, before the first frame is stepped.
    EXPECT_EQ(events.attempts, 1);
    Finish();
    ASSERT_EQ(events.successes, 1) << events.error.Text();
    // Fatal, because the next line dereferences the user.
    ASSERT_TRUE(router->LoggedUser());
    EXPECT_EQ(router->LoggedUser()->DisplayName(), "Test User");
    EXPECT_EQ(quorrix::SavedLogin::Username(), "tester@example.com");
    // The arrow goes through the storage result to an optional, whose value is the password. After
    // a logout the result is still there, but the optional is empty.
    EXPECT_EQ(quorrix::SavedLogin::Password()->value(), "tester-password");
    // The password is not in the preferences.
    EXPECT_EQ(engine::Preferences::GetString("password"), "");

    // Logging out has to clear four places: the router's user, the two input fields, the user name
    // in the preferences and the password in the credential storage.
    login.Logout();
    EXPECT_EQ(logouts, 1);
    EXPECT_FALSE(router->LoggedUser());
    EXPECT_EQ(login.usernameField->text(), "");
    EXPECT_EQ(login.passwordField->text(), "");
    EXPECT_FALSE(engine::Preferences::HasKey("username"));
    EXPECT_FALSE(quorrix::SavedLogin::Password()->has_value());
    // Authorised requests now fail at once with the client's own message.
    router_test::Outcome data;
    router->SendGetUserDataRequest(data.OnFailure(), data.OnSuccess());
    // Checked without running a frame, so the router must call back before the send function
    // returns.
    EXPECT_EQ(data.failures, 1);
    EXPECT_EQ(data.error.Text(), "Authorization token expired, please try to log in again.");
}

TEST_F(AccountFormsTest, AWrongPasswordEndsInTheServicesMessageAndSavesNothing) {
    auto& login = Login("tester@example.com", "wrong");
    auto* label = engine::NewUiObject("Error").sceneObject().AddComponent<engine::Text>();
    login.errorMessage = label;
    // The label is filled by this subscription. Finish watches the failure through onFail, so one
    // wrong password has to raise both events.
    login.onLoginFail.Subscribe([&login](const ErrorResponse& e) { login.SetErrorMessage(e); });
    login.Login();
    Finish();
    EXPECT_EQ(events.failures, 1);
    EXPECT_EQ(label->text, "The username or password you entered is incorrect.");
    EXPECT_EQ(events.error.code, "[jwt_auth] incorrect_password");
    EXPECT_FALSE(router->LoggedUser());
    // Both halves of the saved login are checked, since the name and the password are stored in
    // different places.
    EXPECT_FALSE(engine::Preferences::HasKey("username"));
    EXPECT_FALSE(quorrix::SavedLogin::Password()->has_value());
}

TEST_F(AccountFormsTest, RegistrationLogsTheNewUserInAndKeepsTheLogin) {
    auto& registration = Make<quorrix::RegisterModule>("RegisterForm");
    registration.router = router.get();
    // On this form usernameField holds the e-mail address and nameField the user name. They are
    // sent as \"email\" and \"username\", which the checks on the received request confirm.
    registration.usernameField = &Field("fresh@example.com");
    registration.nameField = &Field("fresh");
    registration.passwordField = &Field("fresh-password");
    events.Watch(registration);
    registration.Register();
    Finish();
    ASSERT_EQ(events.successes, 1) << events.error.Text();
    const auto sent = service->ReceivedAt(Api("v1/register"));
    // Fatal, since the checks below index the first entry. It also shows that one submission sends
    // one request.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Field("username"), "fresh");
    EXPECT_EQ(sent[0].Field("email"), "fresh@example.com");
    ASSERT_TRUE(router->LoggedUser());
    EXPECT_EQ(router->LoggedUser()->Email(), "fresh@example.com");
    // The login is kept under the e-mail address, not under the name \"fresh\".
    EXPECT_EQ(quorrix::SavedLogin::Username(), "fresh@example.com");
    EXPECT_EQ(quorrix::SavedLogin::Password()->value(), "fresh-password");
}

TEST_F(AccountFormsTest, AResetIsAskedForTheAddressTyped) {
    auto& reset = Make<quorrix::ResetPasswordModule>("ResetForm");
    reset.router = router.get();
    reset.usernameField = &Field("tester@example.com");
    events.Watch(reset);
    reset.ResetPassword();
    Finish();
    EXPECT_EQ(events.successes, 1);
    const auto sent = service->ReceivedAt(Api("v1/resetpassword"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Field("email"), "tester@example.com");

    // The same form is submitted a second time, and without this reset the earlier success would
    // end Finish at once.
    events = {};
    reset.usernameField->SetText("nobody@example.com");
    reset.ResetPassword();
    Finish();
    EXPECT_EQ(events.failures, 1);
    EXPECT_EQ(events.error.Text(), "There is no account with that username or email address.");
}

}  // namespace
}  // namespace app_test
