/*
 * Gives router tests a fake HTTPS service, a router configured for it and helpers that drive the
 * frame loop until a request ends. A test passes an Outcome's two callbacks to a router call, then
 * calls Finish, which steps frames until one of them has run. The service lives for a whole suite,
 * while the router is made anew for each test. LogIn must come first in tests whose requests need
 * a logged-in user.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "api/QuorrixAPIRouter.h"
#include "engine/net/WebClient.h"
#include "engine/runtime/FrameLoop.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FakeService.h"

namespace router_test {

constexpr const char* kProductionKey = "FakeFileStoreKey000001";
constexpr const char* kTestKey = "TestFileStoreKey000002";

// What one request ended in.
struct Outcome {
    int failures = 0;
    int successes = 0;
    quorrix::ErrorResponse error;
    std::string body;

    quorrix::QuorrixAPIRouter::FailureCallback OnFailure() {
        // The callback keeps a pointer to this Outcome, so the object must stay in place, neither
        // moved nor destroyed, until the request has ended.
        return [this](const quorrix::ErrorResponse& e) {
            ++failures;
            error = e;
        };
    }
    quorrix::QuorrixAPIRouter::SuccessCallback OnSuccess() {
        return [this](const engine::WebRequest& response) {
            ++successes;
            body = response.Text();
        };
    }
    int Callbacks() const { return failures + successes; }
};

// A router on the fake service, with the frame loop polling the network as the program's loop does.
class RouterTest : public testing_support::EngineTest {
protected:
    static void SetUpTestSuite() { service = new testing_support::FakeService(); }
    static void TearDownTestSuite() {
        delete service;
        service = nullptr;
    }

    void SetUp() override {
        EngineTest::SetUp();
        engine::WebClient::Shared().SetCaBundle(service->CaBundle().string());
        // The service is shared by the suite, so requests left from the previous test are dropped
        // before this one counts its own.
        service->ClearReceived();
        router = std::make_unique<quorrix::QuorrixAPIRouter>(Settings());
    }

    void TearDown() override {
        router.reset();
        EngineTest::TearDown();
    }

    static quorrix::QuorrixAPISettings Settings(quorrix::BackendSetting backend = quorrix::BackendSetting::Production) {
        quorrix::QuorrixAPISettings settings;
        settings.backend = backend;
        // The domain carries a trailing slash and the file store host does not.
        settings.domain = service->Host() + "/";
        settings.fileStoreHost = service->Host();
        settings.fileStoreKeyProduction = kProductionKey;
        settings.fileStoreKeyTest = kTestKey;
        settings.subscriptionNumber = "4242";
        settings.appVersion = "0.1.0";
        settings.deviceModel = "Test Machine";
        return settings;
    }

    // Frames until the condition holds; the loop sleeps on the sockets between frames.
    static void RunUntil(const std::function<bool()>& condition) {
        // The limit keeps a lost request from hanging the run: 4000 frames with waits of 5 ms come
        // to about 20 seconds.
        for (int frame = 0; frame < 4000 && !condition(); ++frame) {
            testing_support::StepFrames(1);
            // Asked again after the frame, so a request that ended in it does not cost another
            // wait.
            if (!condition()) engine::WebClient::Shared().WaitForActivity(std::chrono::milliseconds(5));
        }
        // A fatal assertion leaves only this function, so the caller carries on with its next
        // statement.
        ASSERT_TRUE(condition()) << "the request never ended";
    }

    // Runs until the request ends, then a few more frames to show no second callback comes.
    static void Finish(const Outcome& outcome) {
        RunUntil([&] { return outcome.Callbacks() > 0; });
        testing_support::StepFrames(5);
        EXPECT_EQ(outcome.Callbacks(), 1);
    }

    void LogIn() {
        Outcome login;
        router->SendLoginRequest("tester", "tester-password", login.OnFailure(), login.OnSuccess());
        Finish(login);
        auto user = engine::FromJson<quorrix::UserInfo>(login.body);
        ASSERT_TRUE(user.ok()) << login.body;
        router->SetLoggedUser(*user);
        // Forgets the login request, so that a test which logs in first finds only its own
        // requests in the list.
        service->ClearReceived();
    }

    static std::string Api(const std::string& path) {
        return std::string(testing_support::FakeService::kApiPath) + path;
    }

    static testing_support::FakeService* service;
    std::unique_ptr<quorrix::QuorrixAPIRouter> router;
};

}  // namespace router_test
