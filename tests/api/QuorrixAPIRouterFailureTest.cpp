/*
 * Drives the router against a fake service and checks what a caller gets when a request goes
 * wrong. A test queues an injection for one path, sends a request whose callbacks feed an Outcome,
 * and lets Finish run until the answer is in; the checks then read the callback counts, the error
 * record and the log. Some failures need no injection: a closed port, a wrong password or a wrong
 * key brings them about.
 */
#include <gtest/gtest.h>

#include "api/QuorrixAPIRouter.h"
#include "tests/api/RouterFixture.h"

namespace router_test {
namespace {

using Injection = testing_support::FakeService::Injection;

class QuorrixAPIRouterFailureTest : public RouterTest {};

// One injected failure with the error record and log text it must lead to. logLine need only be a
// part of what is logged, so a row can stop before wording that varies.
struct FailureCase {
    const char* name;
    Injection injection;
    quorrix::ErrorResponse expected;  // `text` only checked from its start when expectTextPrefix
    bool expectTextPrefix;
    const char* logLine;
};

quorrix::ErrorResponse Error(std::string code, std::string message, std::string type, std::string num,
                             std::string text) {
    quorrix::ErrorResponse error;
    error.code = std::move(code);
    error.message = std::move(message);
    error.type = std::move(type);
    error.num = std::move(num);
    error.text = std::move(text);
    return error;
}

TEST_F(QuorrixAPIRouterFailureTest, EachFailureReachesOnFailureOnceWithItsText) {
    // An error body that parses as JSON fills the record by itself: the 403 row leaves type and
    // num empty although the status is known. In the other rows type is "error" and num the
    // status, or 0 when the connection dropped. The short body fails despite its status 200, so a
    // good status alone does not make a success.
    const FailureCase cases[] = {
        {"bad gateway", Injection::Status(502, "<html><h1>502 Bad Gateway</h1></html>", "text/html"),
         Error("", "", "error", "502", "Bad Gateway"), false,
         "Request Error[502]: HTTP/1.1 502 Bad Gateway\nText: <html><h1>502 Bad Gateway</h1></html>"},
        {"empty 404", Injection::Status(404, ""), Error("", "", "error", "404", "Unknown error"), false,
         "Request Error[404]: HTTP/1.1 404 Not Found\nText: "},
        {"JSON error body", Injection::Status(403, R"({"code":"rest_forbidden","message":"Sorry, you cannot."})"),
         Error("rest_forbidden", "Sorry, you cannot.", "", "", ""), false,
         "Request Error[403]: HTTP/1.1 403 Forbidden\nText: {\"code\":\"rest_forbidden\""},
        {"JSON error body with text", Injection::Status(400, R"({"type":"limit","num":"7","text":"Over the limit"})"),
         Error("", "", "limit", "7", "Over the limit"), false, "Request Error[400]: "},
        {"error body not JSON", Injection::Status(500, "<html>Internal error</html>", "text/html"),
         Error("", "", "error", "500", "Interpretation error, please try again."), false,
         "Request Error[500]: HTTP/1.1 500 Internal Server Error\nText: <html>Internal error</html>"},
        {"dropped connection", Injection::Drop(), Error("", "", "error", "0", "Error[0]: "), true,
         "Request Error[0]: "},
        {"short body", Injection::Short(), Error("", "", "error", "200", "Error[200]: "), true,
         "Request Error[200]: "},
    };
    LogIn();
    for (const FailureCase& each : cases) {
        SCOPED_TRACE(each.name);
        // The log is shared by all rows, so a line left from an earlier row could satisfy the
        // check below.
        logLines.clear();
        service->Inject(Api("v2/getuserdata"), each.injection, each.injection.kind == Injection::Kind::Drop ? 2 : 1);
        Outcome outcome;
        router->SendGetUserDataRequest(outcome.OnFailure(), outcome.OnSuccess());
        Finish(outcome);
        service->ClearInjections();
        ASSERT_EQ(outcome.failures, 1);
        const quorrix::ErrorResponse& error = outcome.error;
        EXPECT_EQ(error.code, each.expected.code);
        EXPECT_EQ(error.message, each.expected.message);
        EXPECT_EQ(error.data, "");
        EXPECT_EQ(error.error, "");
        EXPECT_EQ(error.type, each.expected.type);
        EXPECT_EQ(error.num, each.expected.num);
        if (each.expectTextPrefix) {
            EXPECT_TRUE(error.text.starts_with(each.expected.text)) << error.text;
            // The bare prefix would pass the check above; the length shows that a description
            // follows it.
            EXPECT_GT(error.text.size(), each.expected.text.size()) << "no transport description";
        } else {
            EXPECT_EQ(error.text, each.expected.text);
        }
        // In the 403 row text is empty and Text() gives the message; in the 502 row it is the
        // other way round.
        EXPECT_EQ(error.Text(), each.expected.message.empty() ? error.text : each.expected.message);
        EXPECT_TRUE(Logged(each.logLine)) << (logLines.empty() ? "nothing logged" : logLines.back());
    }
}

// A complete reply with status 200 counts as success whatever its body holds, so a success
// callback may be handed HTML where JSON was expected.
TEST_F(QuorrixAPIRouterFailureTest, ANonJsonSuccessIsASuccessAndADelayedAnswerStillComesOnce) {
    LogIn();
    service->Inject(Api("v2/getuserdata"), Injection::Status(200, "<html>maintenance</html>", "text/html"));
    Outcome notJson;
    router->SendGetUserDataRequest(notJson.OnFailure(), notJson.OnSuccess());
    Finish(notJson);
    EXPECT_EQ(notJson.successes, 1);
    EXPECT_EQ(notJson.body, "<html>maintenance</html>");

    service->Inject(Api("v2/getuserdata"), Injection::Delay(200));
    Outcome late;
    router->SendGetUserDataRequest(late.OnFailure(), late.OnSuccess());
    testing_support::StepFrames(3);
    // No callback may come while the reply is still held back; once it arrives there is exactly
    // one.
    EXPECT_EQ(late.Callbacks(), 0);
    Finish(late);
    EXPECT_EQ(late.successes, 1);
}

TEST_F(QuorrixAPIRouterFailureTest, AnUnreachableHostGivesTheTransportsStatusAndDescription) {
    int closedPort = 0;
    {
        // The fake service lives only for this block: its port is known afterwards, but nothing of
        // this test listens there any more.
        testing_support::FakeService gone;
        closedPort = gone.Port();
    }
    quorrix::QuorrixAPISettings settings = Settings();
    settings.domain = "127.0.0.1:" + std::to_string(closedPort) + "/";
    quorrix::QuorrixAPIRouter unreachable(settings);
    Outcome outcome;
    unreachable.SendLoginRequest("tester", "tester-password", outcome.OnFailure(), outcome.OnSuccess());
    Finish(outcome);
    ASSERT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.error.num, "0");
    EXPECT_EQ(outcome.error.type, "error");
    EXPECT_TRUE(outcome.error.text.starts_with("Error[0]: ")) << outcome.error.text;
    EXPECT_NE(outcome.error.text.find(std::to_string(closedPort)), std::string::npos) << outcome.error.text;
}

TEST_F(QuorrixAPIRouterFailureTest, TheServicesOwnRefusalsAreFailures) {
    Outcome wrongPassword;
    router->SendLoginRequest("tester", "wrong", wrongPassword.OnFailure(), wrongPassword.OnSuccess());
    Finish(wrongPassword);
    ASSERT_EQ(wrongPassword.failures, 1);
    EXPECT_EQ(wrongPassword.error.code, "[jwt_auth] incorrect_password");
    EXPECT_EQ(wrongPassword.error.Text(), "The username or password you entered is incorrect.");

    quorrix::QuorrixAPISettings settings = Settings();
    settings.fileStoreKeyProduction = "WrongFileStoreKey00009";
    quorrix::QuorrixAPIRouter wrongKey(settings);
    Outcome upload;
    wrongKey.SendFilestackUploadRequest("a.mp4", "video/mp4", "x", upload.OnFailure(), upload.OnSuccess());
    Finish(upload);
    ASSERT_EQ(upload.failures, 1);
    EXPECT_EQ(upload.error.error, "Invalid API key");
    // Here the reply fills the error field but neither message nor text, and Text() does not fall
    // back to that field.
    EXPECT_EQ(upload.error.Text(), "");
}

TEST_F(QuorrixAPIRouterFailureTest, EmptyCallbacksAreAllowed) {
    service->Inject(Api("v2/"), Injection::Status(500, ""));
    router->SendConnectionTest(nullptr, nullptr);
    router->SendRecoverPasswordRequest("tester", nullptr, nullptr);
    // Without a session this fails before anything is sent, which is why the wait below expects
    // two requests and not three.
    router->SendGetUserDataRequest(nullptr, nullptr);
    // The failure is logged once its reply is in; nothing else happens without callbacks.
    RunUntil([&] { return service->Received().size() == 2 && Logged("Request Error[500]"); });
    // Extra frames give a late call through an empty callback the chance to show itself.
    testing_support::StepFrames(5);
}

}  // namespace
}  // namespace router_test
