#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "api/QuorrixAPIRouter.h"
#include "engine/json/JsonRecord.h"
#include "engine/net/WebClient.h"
#include "engine/video/VideoPlayer.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FakeService.h"

namespace visualizer_test {

// The API client on the fake service, logged in as the seeded tester, with the frame loop polling the
// network as the program's loop does. Header only: the setup scenes' tests use it too.
class ScanServiceTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::WebClient::Shared().SetCaBundle(service->CaBundle().string());
        engine::VideoPlayer::SetTrustedCertificates(service->CaBundle().string());
        quorrix::QuorrixAPISettings settings;
        settings.domain = service->Host() + "/";
        settings.fileStoreHost = service->Host();
        router = std::make_unique<quorrix::QuorrixAPIRouter>(settings);

        bool done = false;
        std::string body;
        router->SendLoginRequest(
            "tester", "tester-password", [&](const quorrix::ErrorResponse&) { done = true; },
            [&](const engine::WebRequest& response) {
                body = response.Text();
                done = true;
            });
        RunUntil([&] { return done; });
        auto user = engine::FromJson<quorrix::UserInfo>(body);
        ASSERT_TRUE(user.ok()) << body;
        router->SetLoggedUser(*user);
        service->ClearReceived();
        service->ClearInjections();
    }

    void TearDown() override {
        router.reset();
        EngineTest::TearDown();
    }

    // Frames until the condition holds; fails the test when it never does.
    static void RunUntil(const std::function<bool()>& condition) {
        for (int frame = 0; frame < 4000 && !condition(); ++frame) {
            testing_support::StepFrames(1);
            if (!condition()) engine::WebClient::Shared().WaitForActivity(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(condition()) << "the service never answered";
    }

    static void SetUpTestSuite() { service = new testing_support::FakeService(); }
    static void TearDownTestSuite() {
        delete service;
        service = nullptr;
    }

    static std::string Api(const std::string& path) {
        return std::string(testing_support::FakeService::kApiPath) + path;
    }

    static inline testing_support::FakeService* service = nullptr;
    std::unique_ptr<quorrix::QuorrixAPIRouter> router;
};

}  // namespace visualizer_test
