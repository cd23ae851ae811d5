/*
 * Exercises the on-premises live demo from camera to screen. The first suite starts a pattern
 * camera and follows its frames through the controller's pump into a counting engine, and into the
 * texture of the raw-data sample; the display it needs is opened once and shared by its tests. The
 * second suite builds a demo canvas with two images and no camera, to check the swap of its views
 * and the return from full screen.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Display.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObject.h"
#include "motion/live/AIEngineController.h"
#include "motion/live/DemoCanvasOnPrem.h"
#include "motion/live/GettingRawDataExample.h"
#include "tests/capture/CaptureTest.h"

namespace {

using namespace quorrix;
using testing_support::StepFrames;

// Counts the frames it is fed and keeps the last one.
class CountingEngine : public AIEngine {
public:
    void Initialize() override { isReady_ = true; }
    void SetTexture(const engine::Texture&) override {}
    void InitializeAsync() override { Initialize(); }
    void PrepareForProcessing() override {}
    // The span does not own its bytes, so they are copied for the test to inspect later. The 30
    // returned is a fixed rate, not a measured one.
    float ProcessFrame(std::span<const std::uint8_t> frameData) override {
        ++frames;
        last.assign(frameData.begin(), frameData.end());
        return 30.0f;
    }
    int frames = 0;
    std::vector<std::uint8_t> last;
};

// The camera's frames go through the graphics processor: one headless display for the suite.
class LiveDemoTest : public capture_test::CaptureTest {
protected:
    static void SetUpTestSuite() {
        engine::DisplayOptions options;
        options.width = 64;
        options.height = 64;
        options.headless = true;
        display_ = engine::Display::Open(options);
    }
    // The display is released with the suite, not left to the destruction of statics when the
    // program exits.
    static void TearDownTestSuite() { display_.reset(); }

    static inline std::unique_ptr<engine::Display> display_;
};

TEST_F(LiveDemoTest, ThePumpFeedsEachNewCameraFrameScaledTo640x480UntilTheCameraStops) {
    auto engine = std::make_shared<CountingEngine>();
    auto* controller = engine::SceneObject::Create("Engine")->AddComponent<AIEngineController>();
    controller->engine = engine;
    StepFrames(3);
    EXPECT_EQ(engine->frames, 0) << "nothing runs before the pump starts";

    ASSERT_TRUE(ActiveWebCam::StartWebCamStream(PatternCamera(), 320, 240, 30));
    controller->StartPump();
    controller->StartPump();  // a second start adds no second pump
    // Camera frames arrive at their own pace, so the test steps until three have been fed, with a
    // limit that turns a dead pump into a failure.
    ASSERT_TRUE(StepUntil([&] { return engine->frames >= 3; }, 300));
    EXPECT_TRUE(Logged("The pose engine takes the camera's frames at 640 x 480"));
    // The camera was asked for 320 x 240, yet the engine gets 640 x 480 at four bytes a pixel,
    // 1228800 bytes.
    ASSERT_EQ(engine->last.size(), std::size_t{640 * 480 * 4});
    // The pattern's gradient, scaled: the picture is not blank and not one colour.
    const engine::Image& picture = controller->GetProcessedTexture().image();
    EXPECT_EQ(picture.width, 640);
    EXPECT_EQ(picture.height, 480);
    EXPECT_NE(picture.GetPixel(20, 240), picture.GetPixel(620, 240));
    EXPECT_EQ(picture.GetPixel(320, 240).a, 255);

    // Frames that did not change are not fed again: at most one per new camera frame.
    const int fed = engine->frames;
    // Ten steps of 1/300 s add up to one camera frame at 30 a second; the limit of 2 leaves room
    // for a frame that was already due.
    StepFrames(10, 1.0 / 300.0);
    EXPECT_LE(engine->frames - fed, 2);

    ActiveWebCam::StopWebCamStream();
    // Read without stepping a frame: the stop itself must switch the controller off.
    EXPECT_FALSE(controller->processAI);
    const int stopped = engine->frames;
    // A third of a second, in which a running pump could be fed about ten new frames.
    StepFrames(10, 1.0 / 30.0);
    EXPECT_EQ(engine->frames, stopped);
}

TEST_F(LiveDemoTest, TheRawDataSampleShowsAnUnfilledImageOfTheCamerasSizeWhileStreaming) {
    auto* sample = engine::NewUiObject("RawData", nullptr).sceneObject().AddComponent<GettingRawDataExample>();
    ASSERT_NE(sample->rawImage.get(), nullptr);
    ASSERT_TRUE(ActiveWebCam::StartWebCamStream(PatternCamera(), 320, 240, 30));
    ASSERT_TRUE(StepUntil([&] { return sample->isStreaming; }, 300));
    ASSERT_NE(sample->texture, nullptr);
    // The image must show the very texture object the sample holds, not a copy of it.
    EXPECT_EQ(sample->rawImage->texture, sample->texture);
    const std::shared_ptr<WebCamTexture>& camera = ActiveWebCam::Instance().Texture;
    EXPECT_EQ(sample->texture->width(), camera->width());
    EXPECT_EQ(sample->texture->height(), camera->height());
    ActiveWebCam::StopWebCamStream();
    EXPECT_FALSE(sample->isStreaming);
}

// The screen's two views without a setup behind them.
class DemoScreenTest : public capture_test::CaptureTest {
protected:
    // The canvas gets both images before the first frame is stepped, so they are in place when the
    // component starts.
    void SetUp() override {
        CaptureTest::SetUp();
        engine::RectTransform& canvas = engine::NewUiObject("Demo", nullptr);
        demo = canvas.sceneObject().AddComponent<DemoCanvasOnPrem>();
        demo->parentImage = engine::NewUiObject("Parent", &canvas.transform()).sceneObject().AddComponent<engine::RawImage>();
        demo->childImage = engine::NewUiObject("Child", &canvas.transform()).sceneObject().AddComponent<engine::RawImage>();
        StepFrames(1);
    }
    DemoCanvasOnPrem* demo = nullptr;
};

TEST_F(DemoScreenTest, SwappingTwiceReturnsToTheFirstArrangement) {
    demo->SetSourceRender(*demo->parentImage);
    // The child is current at first; one swap makes the parent current, and a second must undo the
    // first.
    demo->SetCurrentImage(*demo->childImage);
    demo->SwapParentChild();
    EXPECT_EQ(demo->CurrentImage(), demo->parentImage.get());
    demo->SwapParentChild();
    EXPECT_EQ(demo->CurrentImage(), demo->childImage.get());
}

TEST_F(DemoScreenTest, LeavingFullScreenRestoresTheDefaultRectExactly) {
    engine::RectTransform& view = engine::NewUiObject("View", nullptr);
    view.anchorMin = {0.0f, 0.5f};
    view.anchorMax = {0.0f, 0.5f};
    view.sizeDelta = {1012.0f, 720.0f};
    view.anchoredPosition = {506.0f, 3.0f};
    demo->renderTransform = &view;
    // The default is captured from the view as it stands, so this must come after the view's
    // fields are set.
    demo->defaultResolution = RectTransformInfo(view);
    RectTransformInfo full;
    // This rect differs from the default in its upper anchor, which is how the first check below
    // can tell that the switch took effect.
    full.anchorMax = {1.0f, 1.0f};
    demo->fullscreenResolution = full;
    const std::string before = RectTransformInfo(view).ToString();

    demo->SetFullscreen(true);
    EXPECT_EQ(view.anchorMax, glm::vec2(1.0f, 1.0f));
    demo->SetFullscreen(false);
    EXPECT_EQ(RectTransformInfo(view).ToString(), before);
}

}  // namespace
