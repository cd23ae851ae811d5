#include "renderer/GetFromS3.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/WebClient.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRegistry.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FakeService.h"

namespace {

using quorrix::GetFromS3;

// A fetcher alone in its scene, with what its events report written down in order.
class GetFromS3Test : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::SceneRegistry::Add("fetch", [this](engine::Scene&) {
            fetcher_ = engine::SceneObject::Create("SceneController")->AddComponent<GetFromS3>();
            fetcher_->containerForLoadedInModel = engine::SceneObject::Create("LoadedModelContainer");
        });
        engine::SceneManager::LoadScene("fetch");
        testing_support::StepFrames(1);
    }

    void Listen() {
        fetcher_->videoFound.Subscribe([this](const std::string& url, bool fromPath) {
            reports_.push_back("video " + url + (fromPath ? " from path" : " to download"));
        });
        fetcher_->animationLoaded.Subscribe(
            [this](engine::Animation& animation) { reports_.push_back("animation " + animation.sceneObject().name()); });
        fetcher_->fetchFailed.Subscribe([this](const std::string& message) { reports_.push_back("failed " + message); });
    }

    // Local mode on that model file; it loads in the background, so frames are stepped until the fetch has
    // reported its end.
    void FetchLocal(const std::string& model, const std::string& last) {
        Listen();
        fetcher_->SetFbxPath(std::string(QUORRIX_FIXTURES_DIR) + "/" + model);
        fetcher_->SetVideoPath("/videos/scan.mp4");
        fetcher_->StartGettingData("283974");
        for (int i = 0; i < 10000 && (reports_.empty() || reports_.back().rfind(last, 0) != 0); ++i) {
            testing_support::StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    GetFromS3* fetcher_ = nullptr;
    std::vector<std::string> reports_;
};

TEST_F(GetFromS3Test, LocalFilesReportThePathToPlayThenThePlacedAnimation) {
    FetchLocal("isaacgymenvs-cmu/49_08_cmu.fbx", "animation ");
    ASSERT_EQ(reports_.size(), 2u);
    EXPECT_EQ(reports_[0], "video /videos/scan.mp4 from path");
    EXPECT_EQ(reports_[1], "animation 49_08_cmu");
}

// Its several clips are all removed by their own names before the last is set up again.
TEST_F(GetFromS3Test, AModelWithSeveralClipsKeepsItsLastClip) {
    FetchLocal("quaternius/Male_Casual.fbx", "animation ");
    ASSERT_EQ(reports_.size(), 2u);
    EXPECT_EQ(reports_[1].rfind("animation ", 0), 0u) << reports_[1];
}

TEST_F(GetFromS3Test, AModelThatCannotBeLoadedIsReportedAsAFailure) {
    FetchLocal("no-such-file.fbx", "failed ");
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].rfind("failed The scan's model could not be loaded: ", 0), 0u) << reports_[0];
}

TEST_F(GetFromS3Test, AFailureWithoutAListenerIsLogged) {
    fetcher_->StartGettingData("283974");
    testing_support::StepFrames(1);
    EXPECT_TRUE(Logged("The service's API base and key are not set"));
}

TEST_F(GetFromS3Test, AFailureWithAListenerIsLeftToIt) {
    Listen();
    fetcher_->StartGettingData("283974");
    testing_support::StepFrames(1);
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].rfind("failed The service's API base and key are not set", 0), 0u) << reports_[0];
    EXPECT_FALSE(Logged("The service's API base and key are not set"));
}

// The held route sends half its body and then nothing until released: only the deadline can end the request.
TEST_F(GetFromS3Test, TheDeadlineEndsARequestWhoseBodyNeverEnds) {
    testing_support::FakeService service;
    engine::WebClient::Shared().SetCaBundle(service.CaBundle().string());
    Listen();
    // The service's paths follow the base, so they become the held route's query.
    fetcher_->QrxApi = service.Url("/test/held?rest=");
    fetcher_->QrxApiKey = "key";
    fetcher_->requestTimeoutSeconds = 1.0;
    fetcher_->StartGettingData("283974");
    for (int i = 0; i < 1000 && reports_.empty(); ++i) {
        testing_support::StepFrames(1, 0.1);
        engine::WebClient::Shared().WaitForActivity(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].rfind("failed No answer from ", 0), 0u) << reports_[0];
    service.ReleaseHeldBody();
}

}  // namespace
