/*
 * Drives the share controller through real recordings with the frame stepper and judges it by its
 * state, its log, the shares written to a file and the MP4 files left on disk. The fixture wires
 * the controller to the video and the cameras that the base fixture creates, so the base SetUp has
 * to run first. A trigger starts a cycle that needs stepped frames to advance, which is why the
 * tests wait with StepUntil before they look at results. The geometry test needs neither scene nor
 * display.
 */
#include "viewer/share/RecordAndShareController.h"

#include <stdlib.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "bridge/CommunicationWithNative.h"
#include "engine/scene/SceneObject.h"
#include "tests/viewer/share/RecordingTest.h"

namespace quorrix {
namespace {

using engine::SceneObject;
using share_test::Probe;
using testing_support::StepFrames;

using share_test::kShortVideoSeconds;
using share_test::kVideoSeconds;

TEST(RecordAndShareGeometryTest, SizesFollowTheScreen) {
    struct Case {
        int width, height, textureWidth, textureHeight, videoHeight;
        float scaleY;
    };
    // The texture is the screen divided by 1.6, and the video height is three quarters of the
    // texture width, cut to a whole number: 1080 / 1.6 = 675, and 675 * 0.75 = 506.25 gives 506.
    // scaleY is video height over texture height, 506 / 1500 = 0.33733.
    const Case cases[] = {
        {1080, 2400, 675, 1500, 506, 0.33733f},
        {1920, 1080, 1200, 675, 900, 1.33333f},
        {1280, 720, 800, 450, 600, 1.33333f},
    };
    for (const Case& c : cases) {
        const auto geometry = RecordAndShareController::GeometryFor(c.width, c.height);
        EXPECT_EQ(geometry.textureWidth, c.textureWidth) << c.width << "x" << c.height;
        EXPECT_EQ(geometry.textureHeight, c.textureHeight) << c.width << "x" << c.height;
        EXPECT_EQ(geometry.videoHeight, c.videoHeight) << c.width << "x" << c.height;
        EXPECT_NEAR(geometry.scaleY, c.scaleY, 1e-4f) << c.width << "x" << c.height;
    }
    EXPECT_FLOAT_EQ(RecordAndShareController::GetRelativeHeight(16.0f, 9.0f, 1280.0f), 720.0f);
}

class RecordAndShareControllerTest : public share_test::RecordingTest {
protected:
    void SetUp() override {
        RecordingTest::SetUp();
        controller_ = SceneObject::Create("RecordAndShareController")->AddComponent<RecordAndShareController>();
        controller_->videoController = video_;
        controller_->recordingMainCamera = recordingCamera_;
        controller_->mainCam = mainCamera_;
        controller_->blitToScreen = recordingCamera_->sceneObject().AddComponent<BlitToScreen>();
        StepFrames(2);
    }

    RecordAndShareController* controller_ = nullptr;
};

TEST_F(RecordAndShareControllerTest, RecordsOneRunOfTheVideoAndSharesIt) {
    controller_->TriggerRecordAndShare();
    EXPECT_TRUE(controller_->IsInRecordingCycle());
    EXPECT_TRUE(recordingCamera_->enabled());
    ASSERT_TRUE(StepUntil([&] { return !Shares().empty(); }));
    EXPECT_FALSE(controller_->IsInRecordingCycle());
    EXPECT_FALSE(recordingCamera_->enabled());
    const std::filesystem::path file = Shares().front()["path"].get<std::string>();
    EXPECT_EQ(Shares().front()["message"], "");
    EXPECT_EQ(file, controller_->recordedPath());
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(Logged("RecordAndShareController: OnRecording(),path:" + file.string()));
    // The 640 by 480 test screen gives 640 / 1.6 = 400 and 400 * 0.75 = 300, the size the finished
    // file must have too.
    EXPECT_TRUE(Logged("targeRenderTextureWidth:400,targeVideoHeight:300"));

    // The cube turns: the first and the last frame differ.
    share_test::ExpectRecording(file, "400,300", kVideoSeconds);
}

TEST_F(RecordAndShareControllerTest, CancelSharesNothingAndLeavesNoFile) {
    controller_->TriggerRecordAndShare();
    StepUntil([&] { return controller_->IsRecording(); });
    // Ten frames are a third of a second, so the cancel comes well inside the two-second video.
    StepFrames(10, 1.0 / 30.0);
    controller_->CancelRecording();
    EXPECT_FALSE(controller_->IsInRecordingCycle());
    EXPECT_FALSE(controller_->IsRecording());
    // The cancelled file finishes on the encoder's thread, then goes.
    StepUntil([&] { return MP4Count() == 0; });
    // Two more seconds carry the clock past the point where the uncancelled run would have ended,
    // so a late share or a file that comes back would show.
    StepFrames(60, 1.0 / 30.0);
    EXPECT_EQ(MP4Count(), 0);
    EXPECT_TRUE(Shares().empty());
    EXPECT_TRUE(controller_->recordedPath().empty());
}

TEST_F(RecordAndShareControllerTest, TheSameScanIsSharedAgainAndAnotherRecordedAnew) {
    // The scan's id comes from the host bridge; with no host connected, sharing falls to the desktop.
    auto* bridge = SceneObject::Create("CommunicationWithNative")->AddComponent<CommunicationWithNative>();
    bridge->viewerSettings().scanId = "101";
    StepFrames(1);
    controller_->TriggerRecordAndShare();
    ASSERT_TRUE(StepUntil([&] { return Shares().size() == 1; }));
    const std::string first = controller_->recordedPath();

    // With the scan's id unchanged the finished file is shared again: no recording starts, the
    // path is the same and the folder still holds one file.
    controller_->TriggerRecordAndShare();
    EXPECT_FALSE(controller_->IsRecording());
    ASSERT_TRUE(StepUntil([&] { return Shares().size() == 2; }));
    EXPECT_EQ(Shares().back()["path"], first);
    EXPECT_EQ(MP4Count(), 1);

    // A new id makes the earlier file stale. The trigger clears the recorded path at once, before
    // the new recording has produced anything.
    bridge->viewerSettings().scanId = "102";
    controller_->TriggerRecordAndShare();
    EXPECT_TRUE(controller_->IsInRecordingCycle());
    EXPECT_TRUE(controller_->recordedPath().empty());
    ASSERT_TRUE(StepUntil([&] { return controller_->IsRecording(); }));
    controller_->CancelRecording();
}

TEST_F(RecordAndShareControllerTest, AVideoOfASecondOrLessIsWarnedOfAndStillRecorded) {
    video_->player().SetUrl(ShortVideoPath().string());
    video_->player().Prepare();
    controller_->TriggerRecordAndShare();
    EXPECT_TRUE(Logged("Video too small to record!"));
    ASSERT_TRUE(StepUntil([&] { return !Shares().empty(); }));
    const std::string file = Shares().front()["path"].get<std::string>();
    // The warning does not shorten or drop the file: 0.6 seconds are 18 frames, and one frame of
    // difference is allowed.
    EXPECT_NEAR(std::stod(Probe(file, "v:0", "stream=duration")), kShortVideoSeconds, 1.0 / 30.0);
}

TEST_F(RecordAndShareControllerTest, AnUnwritableFolderIsSaidAtOnce) {
    // Directories cannot be created under /proc, not even by root, so this fails whichever user
    // runs the tests. The variable is changed after SetUp, so the test relies on the trigger
    // reading it afresh.
    setenv("QUORRIX_SHARE_RECORDING_FOLDER", "/proc/quorrix-cannot-write-here", 1);
    controller_->TriggerRecordAndShare();
    setenv("QUORRIX_SHARE_RECORDING_FOLDER", (folder_.path() / "out").c_str(), 1);
    EXPECT_FALSE(controller_->IsInRecordingCycle());
    EXPECT_FALSE(recordingCamera_->enabled());
    EXPECT_TRUE(Logged("is not writable"));
}

}  // namespace
}  // namespace quorrix
