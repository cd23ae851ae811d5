/*
 * Checks how the start scene replays a saved login, with SkipLoginCheck driving a hidden
 * LoginModule. The tests first store a user name and password, or a broken version of them, then
 * call Build and step frames. A good login keeps the form hidden; the missing, refused and
 * unreadable ones bring it up, with a message where there is something to say. The number of login
 * requests is compared throughout, because a saved login must be tried once and not again.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/LoginModule.h"
#include "app/SkipLoginCheck.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObject.h"
#include "tests/app/AppFixture.h"

namespace app_test {
namespace {

// The auto-login check beside a hidden login form, as the start scene has them.
class SkipLoginCheckTest : public AppTest {
protected:
    // Anything a test saves has to be in place before this call, since activating the check at the
    // end sets it going. Its object stays inactive while loginModule and loading are assigned, so
    // the component does not start up without them.
    void Build() {
        engine::SceneObject& form = engine::NewUiObject("LoginForm").sceneObject();
        login = form.AddComponent<quorrix::LoginModule>();
        login->router = router.get();
        login->usernameField = engine::NewUiObject("Username", &form.transform()).sceneObject().AddComponent<engine::InputField>();
        login->passwordField = engine::NewUiObject("Password", &form.transform()).sceneObject().AddComponent<engine::InputField>();
        login->errorMessage = engine::NewUiObject("Error", &form.transform()).sceneObject().AddComponent<engine::Text>();
        // The module's failure event is wired to its own error text here, so the tests can read a
        // refusal from errorMessage.
        login->onLoginFail.Subscribe([this](const quorrix::ErrorResponse& e) { login->SetErrorMessage(e); });
        login->onLoginSuccess.Subscribe([this] { ++successes; });
        form.SetActive(false);
        loading = engine::SceneObject::Create("Loading");
        loading->SetActive(false);
        engine::SceneObject* object = engine::SceneObject::Create("SkipLoginCheck");
        object->SetActive(false);
        check = object->AddComponent<quorrix::SkipLoginCheck>();
        check->loginModule = login;
        check->loading = loading;
        object->SetActive(true);
    }

    quorrix::LoginModule* login = nullptr;
    quorrix::SkipLoginCheck* check = nullptr;
    engine::SceneObject* loading = nullptr;
    int successes = 0;
};

TEST_F(SkipLoginCheckTest, ASavedLoginIsReplayedOnceWithTheFormHidden) {
    SaveLogin("tester@example.com", "tester-password");
    Build();
    testing_support::StepFrames(1);
    EXPECT_TRUE(loading->activeSelf());
    RunUntil([this] { return successes > 0; });
    // The extra frames come after the success, so that a second attempt would have time to be
    // counted.
    testing_support::StepFrames(5);
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_FALSE(login->sceneObject().activeSelf());
    EXPECT_EQ(Logins(), 1u);
    ASSERT_TRUE(router->LoggedUser());
    // Shown later (after a logout, say), the form makes no second attempt with the same values.
    login->sceneObject().SetActive(true);
    testing_support::StepFrames(5);
    EXPECT_EQ(Logins(), 1u);
}

TEST_F(SkipLoginCheckTest, WithoutASavedLoginTheFormShowsAndNothingIsSent) {
    Build();
    testing_support::StepFrames(3);
    // Once unsubscribed is set the check has finished its part, and a login made by hand from the
    // form no longer concerns it.
    EXPECT_TRUE(check->unsubscribed);
    EXPECT_TRUE(login->sceneObject().activeSelf());
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_EQ(Logins(), 0u);
    EXPECT_FALSE(login->errorMessage->sceneObject().activeSelf());
}

TEST_F(SkipLoginCheckTest, APasswordWithoutAUserNameShowsTheFormWhichSaysWhatIsMissing) {
    // Stores the password alone; the user name that SaveLogin would have added stays missing.
    ASSERT_TRUE(engine::CredentialStorage::Set("password", "tester-password"));
    Build();
    testing_support::StepFrames(3);
    EXPECT_TRUE(login->sceneObject().activeSelf());
    EXPECT_EQ(login->errorMessage->text, "Not all fields have been filled.");
    EXPECT_EQ(Logins(), 0u);
}

TEST_F(SkipLoginCheckTest, ASavedLoginTheServiceRefusesShowsTheFormWithItsMessageAfterOneAttempt) {
    SaveLogin("tester@example.com", "changed-since");
    Build();
    // The form is hidden by Build, so its becoming active marks the moment the refusal has been
    // handled.
    RunUntil([this] { return login->sceneObject().activeSelf(); });
    testing_support::StepFrames(5);
    EXPECT_TRUE(check->unsubscribed);
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_EQ(Logins(), 1u);
    EXPECT_EQ(login->errorMessage->text, "The username or password you entered is incorrect.");
    // The saved name stays in the field, so the user has just the password to type again.
    EXPECT_EQ(login->usernameField->text(), "tester@example.com");
}

TEST_F(SkipLoginCheckTest, AnUnreadableSavedPasswordIsAMessageAndTheOtherPreferencesStay) {
    engine::Preferences::SetString("username", "tester@example.com");
    engine::Preferences::SetInt("statTimesBeenToVisualizer", 4);
    // Stores a valid entry first, so that there is a credential file to damage.
    ASSERT_TRUE(engine::CredentialStorage::Set("password", "x"));
    {
        // The inner block closes the stream, which puts the cut-off JSON on disk before Build
        // starts the check.
        std::ofstream damaged(engine::CredentialStorage::FallbackFile(), std::ios::trunc);
        damaged << "{\"password\": [";
    }
    Build();
    testing_support::StepFrames(3);
    EXPECT_TRUE(login->sceneObject().activeSelf());
    EXPECT_NE(login->errorMessage->text.find("The saved login cannot be used"), std::string::npos)
        << login->errorMessage->text;
    EXPECT_EQ(login->passwordField->text(), "");
    // Preferences are kept apart from the credentials, so a damaged password file must not reset
    // them.
    EXPECT_EQ(engine::Preferences::GetInt("statTimesBeenToVisualizer"), 4);
    EXPECT_EQ(Logins(), 0u);
}

TEST_F(SkipLoginCheckTest, WithoutALoginFormItWarnsAndDoesNothing) {
    engine::SceneObject* object = engine::SceneObject::Create("SkipLoginCheck");
    // Added to an active object with loginModule left null, which is the case the warning is for.
    check = object->AddComponent<quorrix::SkipLoginCheck>();
    testing_support::StepFrames(2);
    EXPECT_TRUE(check->unsubscribed);
    EXPECT_TRUE(Logged("No LoginModule object could be found"));
}

}  // namespace
}  // namespace app_test
