#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/Animation.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Image.h"
#include "engine/render/ImageFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/os/Screen.h"
#include "motion/retarget/ModelsInfo.h"
#include "scenes/parts/InterfaceLayer.h"
#include "scenes/visualizer/OpenScanOnStart.h"
#include "scenes/visualizer/VisualizerScenes.h"
#include "tests/support/TempFolder.h"
#include "tests/viewer/visualizer/ScanMedia.h"
#include "tests/viewer/visualizer/ScanServiceTest.h"
#include "viewer/studio/ResizeVideoContainer.h"
#include "viewer/visualizer/AnimationController.h"
#include "viewer/visualizer/VisualizerBottomPanel.h"
#include "viewer/visualizer/OpenScan.h"
#include "viewer/visualizer/VideoController.h"

namespace visualizer_test {
namespace {

using quorrix::VisualizerController;
using quorrix::VisualizerSetup;

constexpr int kScan = 1101;
const std::string kFbxRoute = FbxRoute(kScan);
const std::string kVideoRoute = VideoRoute(kScan);

// The seeded scan served with a real scan clip and a video of its length; the app's menu scene under the
// lightweight setup.
class LightweightSceneTest : public ScanServiceTest {
protected:
    static void SetUpTestSuite() {
        ScanServiceTest::SetUpTestSuite();
        folder = new testing_support::TempFolder();
        ASSERT_TRUE(ServeScanMedia(*service, kScan, folder->path()));
    }
    static void TearDownTestSuite() {
        delete folder;
        ScanServiceTest::TearDownTestSuite();
    }

    void SetUp() override {
        ScanServiceTest::SetUp();
        std::filesystem::remove(quorrix::SceneInfo::CachePath(kScan));
        hub = std::make_unique<VisualizerController>(quorrix::VisualizerSceneNames(), VisualizerSetup::None);
        hub->router = router.get();
        engine::Screen::SetSize(480, 800);
        // The app's own scene under the setup: the shared interface layer with its event system.
        std::vector<engine::SceneRegistry::Entry> order{{"menu", [](engine::Scene& scene) { quorrix::BuildInterfaceLayer(scene); }}};
        for (auto& entry : quorrix::VisualizerScenes(*hub)) order.push_back(std::move(entry));
        engine::SceneRegistry::SetBuildOrder(std::move(order));
        engine::SceneManager::LoadScene("menu");
        // Past the fade-in that the interface layer's fade screen starts with.
        testing_support::StepFrames(70);
    }
    void TearDown() override {
        engine::SceneManager::Reset();
        engine::Screen::Reset();
        engine::Input::Reset();
        hub.reset();
        ScanServiceTest::TearDown();
    }

    // Opens the scan and runs until its video plays; false when the open failed.
    bool Open(int id = kScan) {
        opened = false;
        failure.clear();
        quorrix::OpenScan(*hub, *router, id, [this](const quorrix::ErrorResponse& e) { failure = e.Text(); });
        RunUntil([&] { return !failure.empty() || (hub->IsLoaded() && Video() && Video()->IsPlaying()); });
        return failure.empty();
    }

    static engine::VideoPlayer* Video() {
        auto* controller = engine::FindObjectOfType<quorrix::VideoController>();
        return controller ? controller->Player() : nullptr;
    }
    static quorrix::AnimationController* Animation() {
        return engine::FindObjectOfType<quorrix::AnimationController>();
    }

    // Where every bone of the chosen characters stands.
    static std::vector<glm::vec3> CharacterPose() {
        std::vector<glm::vec3> pose;
        auto* models = engine::FindObjectOfType<quorrix::ModelsInfo>();
        if (!models || models->modelItems.empty()) return pose;
        const auto& entry = models->modelItems[static_cast<std::size_t>(models->currentlySelectedModelIndex)];
        for (const auto& animator : entry.modelAnimators)
            if (animator)
                for (auto* node : animator->sceneObject().GetComponentsInChildren<engine::Transform>())
                    pose.push_back(node->position());
        return pose;
    }
    static float Difference(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b) {
        float most = 0.0f;
        for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) most = std::max(most, glm::length(a[i] - b[i]));
        return most;
    }

    static inline testing_support::TempFolder* folder = nullptr;
    std::unique_ptr<VisualizerController> hub;
    bool opened = false;
    std::string failure;
};

TEST_F(LightweightSceneTest, AScanFromTheServicePlaysOnTheCharactersInStepWithItsVideo) {
    ASSERT_TRUE(Open()) << failure;
    EXPECT_EQ(hub->LoadedSetup(), VisualizerSetup::Lightweight);
    EXPECT_NE(engine::SceneManager::GetSceneByName("menu"), nullptr) << "loaded on top of the app";
    EXPECT_FALSE(service->ReceivedAt(kVideoRoute).empty()) << "the video streams from the service";
    quorrix::AnimationController* animation = Animation();
    ASSERT_TRUE(animation && animation->loadedAnimation());

    testing_support::StepFrames(30);
    const std::vector<glm::vec3> early = CharacterPose();
    ASSERT_FALSE(early.empty());
    const engine::AnimationState* state = animation->loadedAnimation()->states().front();
    EXPECT_NEAR(state->time, Video()->Time(), 1.0 / 30.0);
    EXPECT_EQ(state->speed, 0.0f) << "the clip moves only with the video";

    testing_support::StepFrames(90);
    EXPECT_NEAR(state->time, Video()->Time(), 1.0 / 30.0);
    EXPECT_GT(Difference(early, CharacterPose()), 0.05f) << "the characters moved with the scan";

    Video()->Pause();
    const std::vector<glm::vec3> paused = CharacterPose();
    testing_support::StepFrames(30);
    EXPECT_LT(Difference(paused, CharacterPose()), 1e-4f) << "pausing the video freezes the characters";
}

// A press and a release of the mouse at `from`, moved to `to` in between, as the platform feeds them.
void Press(glm::vec2 from, glm::vec2 to) {
    engine::Input::BeginFrame(1.0f / 60.0f);
    engine::Input::FeedMouseMove(from);
    engine::Input::FeedMouseButton(0, true);
    testing_support::StepFrames(1);
    engine::Input::BeginFrame(1.0f / 60.0f);
    engine::Input::FeedMouseMove(to);
    testing_support::StepFrames(1);
    engine::Input::BeginFrame(1.0f / 60.0f);
    engine::Input::FeedMouseButton(0, false);
    testing_support::StepFrames(1);
    engine::Input::BeginFrame(1.0f / 60.0f);
}

TEST_F(LightweightSceneTest, TheLikeButtonAndTheSeekSliderWorkByPointer) {
    ASSERT_TRUE(Open()) << failure;
    testing_support::StepFrames(30);  // the panels slide in
    auto* panel = engine::FindObjectOfType<quorrix::VisualizerBottomPanel>();
    ASSERT_TRUE(panel);
    const VisualizerController::Scan scan = hub->LoadedScene();
    const bool liked = scan->IsLiked();
    const glm::vec2 like = panel->likeImage->rectTransform().ScreenRect().center();
    Press(like, like);
    RunUntil([&] { return panel->likeButton->interactable && scan->IsLiked() != liked; });
    EXPECT_EQ(panel->likeImage->color, liked ? glm::vec4(1.0f) : panel->likeActive);

    // Dragging the slider to three quarters pauses the video there; the release plays it from there.
    const engine::Rect track = panel->videoSlider->rectTransform().ScreenRect();
    const glm::vec2 start{track.x + track.width * 0.25f, track.center().y};
    const glm::vec2 end{track.x + track.width * 0.75f, track.center().y};
    Press(start, end);
    engine::VideoPlayer* video = Video();
    EXPECT_TRUE(video->IsPlaying());
    EXPECT_NEAR(video->Time() / video->Length(), 0.75, 0.05);
    testing_support::StepFrames(10);
    EXPECT_EQ(panel->labelTime->text, quorrix::VisualizerBottomPanel::TimeText(video->Time()));
    EXPECT_NEAR(Animation()->loadedAnimation()->states().front()->time, video->Time(), 1.0 / 30.0);
}

TEST_F(LightweightSceneTest, TurningTheScreenToLandscapeHidesThePanelsAndBackBringsThem) {
    ASSERT_TRUE(Open()) << failure;
    testing_support::StepFrames(30);
    auto* panel = engine::FindObjectOfType<quorrix::VisualizerBottomPanel>();
    ASSERT_TRUE(panel && panel->staticGroupSlider->IsActive() && panel->playbackControlGroupSlider->IsActive());
    engine::Screen::SetSize(800, 480);
    testing_support::StepFrames(30);
    EXPECT_FALSE(panel->staticGroupSlider->IsActive());
    EXPECT_FALSE(panel->playbackControlGroupSlider->IsActive());
    EXPECT_FALSE(panel->expandFullscreen->activeSelf() || panel->shrinkFullscreen->activeSelf());
    engine::Screen::SetSize(480, 800);
    testing_support::StepFrames(30);
    EXPECT_TRUE(panel->staticGroupSlider->IsActive());
    EXPECT_TRUE(panel->playbackControlGroupSlider->IsActive());
    EXPECT_TRUE(panel->expandFullscreen->activeSelf() != panel->shrinkFullscreen->activeSelf());

    panel->ToggleFullscreen();
    testing_support::StepFrames(30);
    EXPECT_FALSE(panel->staticGroupSlider->IsActive() || panel->playbackControlGroupSlider->IsActive());
    panel->ToggleFullscreen();
    testing_support::StepFrames(30);
    EXPECT_TRUE(panel->staticGroupSlider->IsActive() && panel->playbackControlGroupSlider->IsActive());
}

TEST_F(LightweightSceneTest, ASecondOpenUsesTheCachedAnimation) {
    ASSERT_TRUE(Open()) << failure;
    hub->TriggerBackButton();
    hub->UnloadVisualizerAsync();
    testing_support::StepFrames(2);
    EXPECT_EQ(engine::FindObjectOfType<quorrix::AnimationController>(), nullptr);
    ASSERT_TRUE(Open()) << failure;
    EXPECT_EQ(service->ReceivedAt(kFbxRoute).size(), 1u);
    EXPECT_TRUE(Animation()->loadedAnimation());
}

TEST_F(LightweightSceneTest, AnUnreadableAnimationIsReportedAndTheVideoStillPlays) {
    std::filesystem::create_directories(quorrix::SceneInfo::CachePath(kScan).parent_path());
    std::ofstream(quorrix::SceneInfo::CachePath(kScan)) << "not a model";
    ASSERT_TRUE(Open()) << failure;
    EXPECT_TRUE(Logged("Message \"Error\": The scan's animation file could not be read"));
    EXPECT_EQ(Animation()->loadedObject(), nullptr);
    EXPECT_TRUE(Video()->IsPlaying());
}

TEST_F(LightweightSceneTest, AScanAskedForAtStartOpensOnceLoggedInAndBackLeavesIt) {
    const std::optional<quorrix::UserInfo> user = router->LoggedUser();
    router->SetLoggedUser(std::nullopt);
    quorrix::AddVisualizerScenes(*hub, *router);
    quorrix::OpenScanOnStart(*hub, *router, kScan);
    testing_support::StepFrames(10);
    EXPECT_TRUE(service->ReceivedAt(Api("v2/getviewersettings/")).empty()) << "nothing is asked before the login";
    router->SetLoggedUser(user);
    RunUntil([&] { return hub->IsLoaded() && Video() && Video()->IsPlaying(); });
    EXPECT_NE(engine::SceneManager::GetSceneByName("menu"), nullptr);

    hub->TriggerBackButton();
    testing_support::StepFrames(2);
    EXPECT_EQ(hub->LoadedSetup(), VisualizerSetup::None);
    EXPECT_EQ(engine::SceneManager::GetSceneByName("visualizer_Lightweight"), nullptr);
}

TEST_F(LightweightSceneTest, AScanThatCannotBeOpenedAtStartSaysWhy) {
    quorrix::OpenScanOnStart(*hub, *router, 999999);
    RunUntil([&] { return Logged("The scan 999999 cannot be opened: The scan does not exist."); });
    EXPECT_EQ(hub->LoadedSetup(), VisualizerSetup::None);
}

TEST_F(LightweightSceneTest, AnUnknownScanIsReportedAndLoadsNothing) {
    EXPECT_FALSE(Open(999999));
    EXPECT_EQ(failure, "The scan does not exist.");
    EXPECT_EQ(hub->LoadedSetup(), VisualizerSetup::None);
    EXPECT_EQ(engine::SceneManager::sceneCount(), 1);
}

}  // namespace
}  // namespace visualizer_test

namespace visualizer_test {
namespace {

// The same scene drawn off-screen on a phone-shaped screen, where the panels are shown.
class LightweightRenderTest : public LightweightSceneTest {
protected:
    static void SetUpTestSuite() {
        LightweightSceneTest::SetUpTestSuite();
        engine::DisplayOptions options;
        options.width = 480;
        options.height = 800;
        options.headless = true;
        display = engine::Display::Open(options).release();
    }
    static void TearDownTestSuite() {
        delete display;
        LightweightSceneTest::TearDownTestSuite();
    }
    void SetUp() override {
        LightweightSceneTest::SetUp();
        runtime().SetDisplay(display);
    }
    static engine::Image Screen() {
        testing_support::StepFrames(1);
        return display->ReadScreen();
    }
    static glm::u8vec4 PixelAt(const engine::Image& image, glm::vec3 screenPoint, int dx, int dy) {
        const int x = std::clamp(static_cast<int>(screenPoint.x) + dx, 0, image.width - 1);
        const int y = std::clamp(image.height - 1 - static_cast<int>(screenPoint.y) + dy, 0, image.height - 1);
        return image.GetPixel(x, y);
    }
    static int Saturation(glm::u8vec4 pixel) {
        return std::max({pixel.r, pixel.g, pixel.b}) - std::min({pixel.r, pixel.g, pixel.b});
    }
    static float Distance(glm::u8vec4 a, glm::u8vec4 b) { return glm::length(glm::vec4(a) - glm::vec4(b)); }
    // How many of the characters' bones are drawn over in `shown`: hiding the characters for the next frame
    // uncovers what lies behind them. The pose and the view are those of `shown`.
    static int CoveredBones(const engine::Image& shown, const engine::Camera& camera) {
        const std::vector<glm::vec3> pose = CharacterPose();
        std::vector<glm::vec3> points;
        for (const glm::vec3& bone : pose) points.push_back(camera.WorldToScreenPoint(bone));
        auto* models = engine::FindObjectOfType<quorrix::ModelsInfo>();
        models->singleModelsComboContainer->SetActive(false);
        const engine::Image without = Screen();
        models->singleModelsComboContainer->SetActive(true);
        int covered = 0;
        for (const glm::vec3& at : points) covered += Distance(PixelAt(shown, at, 0, 0), PixelAt(without, at, 0, 0)) > 20 ? 1 : 0;
        return covered;
    }
    static inline engine::Display* display = nullptr;
};

TEST_F(LightweightRenderTest, TheCharactersStandBesideTheVideoOnItsFramedScreenAsTheCameraTours) {
    ASSERT_TRUE(Open()) << failure;
    testing_support::StepFrames(20);
    const engine::Image first = Screen();
    const std::vector<glm::vec3> firstPose = CharacterPose();
    auto* camera = engine::FindObjectOfType<engine::Camera>();
    ASSERT_TRUE(camera);

    // The test picture's colour bars fill the framed screen (whatever the figures hide of it); the floor and
    // sky are grey.
    auto* screen = engine::FindObjectOfType<quorrix::ResizeVideoContainer>();
    ASSERT_TRUE(screen && screen->videoPlayerPlaneFront);
    const engine::Transform& plane = screen->videoPlayerPlaneFront->transform();
    glm::vec2 low(1e9f), high(-1e9f);
    for (const glm::vec2 corner : {glm::vec2(-0.5f, -0.5f), glm::vec2(0.5f, -0.5f), glm::vec2(-0.5f, 0.5f), glm::vec2(0.5f, 0.5f)}) {
        const glm::vec3 at = camera->WorldToScreenPoint(plane.TransformPoint({corner, 0.0f}));
        low = glm::min(low, glm::vec2(at));
        high = glm::max(high, glm::vec2(at));
    }
    int vivid = 0, area = 0;
    for (int y = static_cast<int>(low.y); y <= static_cast<int>(high.y); ++y)
        for (int x = static_cast<int>(low.x); x <= static_cast<int>(high.x); ++x, ++area)
            vivid += Saturation(PixelAt(first, glm::vec3(x, y, 0.0f), 0, 0)) > 150 ? 1 : 0;
    EXPECT_GT(area, 400) << "the screen is in view";
    EXPECT_GT(vivid, area / 4) << "the video's picture is on its screen";

    EXPECT_GT(CoveredBones(first, *camera), static_cast<int>(firstPose.size()) / 2);

    const glm::vec3 firstView = camera->transform().position();
    testing_support::StepFrames(60);
    const engine::Image second = Screen();
    const std::vector<glm::vec3> secondPose = CharacterPose();
    EXPECT_GT(glm::distance(firstView, camera->transform().position()), 0.1f) << "the camera tours";
    EXPECT_GT(CoveredBones(second, *camera), static_cast<int>(secondPose.size()) / 2);
    EXPECT_GT(Difference(firstPose, secondPose), 0.05f) << "the figures show another pose";
}

}  // namespace
}  // namespace visualizer_test
