/*
 * Checks the life of the one shared camera stream behind ActiveWebCam: the size it asks for, its
 * start and stop events, its frame buffer and its survival across scenes. Starting a stream does
 * not raise the start event at once; that comes with the first image while frames are stepped, so
 * tests subscribe first, then start, then step. Texture belongs to the shared instance, while
 * RawData and the events are static, so they are reached without holding any object. The tests use
 * the synthetic pattern camera, except the last, which needs a real device.
 */
#include "capture/ActiveWebCam.h"

#include "engine/os/CaptureDevices.h"
#include "engine/scene/SceneRegistry.h"
#include "tests/capture/CaptureTest.h"

#include <algorithm>

using namespace engine;
using namespace quorrix;
using testing_support::StepFrames;

namespace {

class ActiveWebCamTest : public capture_test::CaptureTest {};

struct ScreenCase {
    int width;
    int height;
};

// Found by GoogleTest through the type's namespace, so a failing case is shown as 2400x1080 and
// not as raw bytes.
void PrintTo(const ScreenCase& screen, std::ostream* out) { *out << screen.width << "x" << screen.height; }

class ActiveWebCamRequestTest : public ActiveWebCamTest, public ::testing::WithParamInterface<ScreenCase> {};

// The short side is 1080 in both cases, and 1080 * 0.75 = 810. The height of 1800 is likewise
// three quarters of 2400.
TEST_P(ActiveWebCamRequestTest, DefaultRequestIsThreeQuartersOfTheShortSideWideInBothOrientations) {
    Screen::SetSize(GetParam().width, GetParam().height);
    ASSERT_TRUE(ActiveWebCam::StartWebCamStream(PatternCamera()));
    StepFrames(1);
    const std::shared_ptr<WebCamTexture>& image = ActiveWebCam::Instance().Texture;
    EXPECT_EQ(image->width(), 810);
    EXPECT_EQ(image->height(), 1800);
    EXPECT_TRUE(Logged("Active web cam: "));
}

// The same screen held both ways; equal results show that the request depends on the sides'
// lengths and not on which one is the width.
INSTANTIATE_TEST_SUITE_P(Screens, ActiveWebCamRequestTest,
                         ::testing::Values(ScreenCase{2400, 1080}, ScreenCase{1080, 2400}));

TEST_F(ActiveWebCamTest, StopWithoutStartOnlyRaisesTheStopEvent) {
    int stops = 0;
    ActiveWebCam::OnWebCamStopStreaming.Subscribe(ActiveWebCam::Instance(), [&] { ++stops; });
    // The event is raised even with nothing to stop, so a subscriber cannot count on Texture being
    // set.
    ActiveWebCam::StopWebCamStream();
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(ActiveWebCam::Instance().Texture, nullptr);
    EXPECT_TRUE(ActiveWebCam::RawData.colors.empty());
}

TEST_F(ActiveWebCamTest, FirstFrameRaisesStartOnceAndSizesTheZeroedFrameBuffer) {
    Screen::SetSize(720, 1280);
    int starts = 0;
    ActiveWebCam::OnWebCamStartStreaming.Subscribe(ActiveWebCam::Instance(), [&] {
        ++starts;
        // The event belongs to the frame in which the image changed, so a subscriber may read the
        // picture straight away.
        EXPECT_TRUE(ActiveWebCam::Instance().Texture->didUpdateThisFrame());
    });
    // The size is passed explicitly and stays 1280x720 although the screen is portrait; the sizing
    // by screen applies to the default request.
    ASSERT_TRUE(ActiveWebCam::StartWebCamStream(PatternCamera(), 1280, 720, 30));
    EXPECT_EQ(starts, 0);
    // Ten frames but one event: later images do not raise it again.
    StepFrames(10);
    EXPECT_EQ(starts, 1);
    ASSERT_EQ(ActiveWebCam::RawData.colors.size(), 1280u * 720u);
    // The buffer gets its size, 1280 * 720 = 921,600 pixels, but camera pixels are not copied into
    // it here.
    EXPECT_TRUE(std::all_of(ActiveWebCam::RawData.colors.begin(), ActiveWebCam::RawData.colors.end(),
                            [](glm::u8vec4 c) { return c == glm::u8vec4(0); }));
    EXPECT_FLOAT_EQ(ActiveWebCam::AspectRatio(), 1.7777778f);
}

TEST_F(ActiveWebCamTest, TwoQuickStartsRaiseTwoStartsForTheNewestImage) {
    std::vector<const WebCamTexture*> started;
    ActiveWebCam::OnWebCamStartStreaming.Subscribe(ActiveWebCam::Instance(), [&] {
        // Reads Texture at the moment of the event, which is what shows whose image a late event
        // refers to.
        started.push_back(ActiveWebCam::Instance().Texture.get());
    });
    ASSERT_TRUE(ActiveWebCam::StartWebCamStream(PatternCamera()));
    // A copy of the pointer keeps the replaced image alive, so that it can still be asked whether
    // it plays.
    const std::shared_ptr<WebCamTexture> first = ActiveWebCam::Instance().Texture;
    ASSERT_TRUE(ActiveWebCam::StartWebCamStream(PatternCamera()));
    StepFrames(5);
    EXPECT_FALSE(first->isPlaying());
    const WebCamTexture* newest = ActiveWebCam::Instance().Texture.get();
    // Both starts are reported, but only after the second has replaced the image, so both events
    // see the newest one.
    EXPECT_EQ(started, (std::vector<const WebCamTexture*>{newest, newest}));
}

TEST_F(ActiveWebCamTest, TheStreamOutlivesASceneChange) {
    ASSERT_TRUE(ActiveWebCam::StartWebCamStream(PatternCamera(), 320, 240, 30));
    StepFrames(2);
    SceneRegistry::Add("Other", [](Scene&) {});
    SceneManager::LoadScene("Other");
    StepFrames(3);
    // Stops here if the instance went away with the old scene, before Instance() is used below.
    ASSERT_TRUE(ActiveWebCam::HasInstance());
    EXPECT_TRUE(ActiveWebCam::Instance().Texture->isPlaying());
}

TEST_F(ActiveWebCamTest, ARealCameraStreamsItsFrames) {
    const std::vector<std::string> nodes = CaptureDevices::Cameras();
    const std::vector<CameraDevice> devices = CameraDevice::List();
    const auto v4l2 = std::find_if(devices.begin(), devices.end(),
                                   [](const CameraDevice& d) { return d.kind == CameraKind::V4l2; });
    if (nodes.empty() || v4l2 == devices.end()) {
        GTEST_SKIP() << "no V4L2 camera on this machine (no /dev/video* device), so only the synthetic feeds run";
    }
    ASSERT_TRUE(ActiveWebCam::StartWebCamStream(*v4l2, 640, 480, 30));
    // A device delivers in real time, so this waits up to 300 frames for a width instead of
    // stepping a fixed few.
    EXPECT_TRUE(StepUntil([] { return ActiveWebCam::Instance().Texture->width() > 0; }, 300));
    EXPECT_GT(ActiveWebCam::AspectRatio(), 0.0f);
}

}  // namespace
