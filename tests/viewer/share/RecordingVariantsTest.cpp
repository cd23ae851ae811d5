/*
 * Checks two further recorders, one that runs for the length of the video and one that runs for a
 * fixed time, both at the full screen size. Each fixture adds its recorder to the shared recording
 * scene and hands it that scene's cameras, and the tests then step frames until a log line or a
 * share says the work is done. Both recorders enable the recording camera for the run and disable
 * it afterwards. The cancel and destroy tests step on for a while to show that nothing arrives
 * late.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObject.h"
#include "engine/ui/Text.h"
#include "tests/viewer/share/RecordingTest.h"
#include "viewer/share/RecordTexture.h"
#include "viewer/share/ShareVideo.h"

namespace quorrix {
namespace {

using engine::SceneObject;
using share_test::kScreenHeight;
using share_test::kScreenWidth;
using share_test::kVideoSeconds;
using testing_support::StepFrames;

// Written as "640,480", the form in which Probe returns a width and height.
const std::string kScreenSize = std::to_string(kScreenWidth) + "," + std::to_string(kScreenHeight);

class ShareVideoTest : public share_test::RecordingTest {
protected:
    void SetUp() override {
        RecordingTest::SetUp();
        mainCamera_->fieldOfView = 38.0f;
        // The shared instance is given this test's video and cameras, because the base SetUp
        // creates new ones for each test.
        share_ = &ShareVideo::Instance();
        share_->videoController = video_;
        share_->recordingCamera = recordingCamera_;
        share_->mainCam = mainCamera_;
        StepFrames(2);
    }

    ShareVideo* share_ = nullptr;
};

TEST_F(ShareVideoTest, RecordsTheScreenForOneRunOfTheVideoAndSharesIt) {
    share_->StartRecording();
    EXPECT_TRUE(Logged("RecordingInitiate"));
    EXPECT_TRUE(Logged("RecordCoroutine Started"));
    EXPECT_TRUE(recordingCamera_->enabled());
    EXPECT_FLOAT_EQ(recordingCamera_->fieldOfView, 38.0f) << "the main camera's";
    ASSERT_TRUE(StepUntil([&] { return Logged("ShareCompleted"); }));
    EXPECT_TRUE(Logged("RecordCompleted"));
    EXPECT_FALSE(recordingCamera_->enabled());
    ASSERT_EQ(Shares().size(), 1u);
    const std::string file = Shares().front()["path"].get<std::string>();
    EXPECT_EQ(file, share_->recordedPath());
    EXPECT_EQ(Shares().front()["message"], "");
    share_test::ExpectRecording(file, kScreenSize, kVideoSeconds);
}

TEST_F(ShareVideoTest, AStartSharesTheEarlierFileFirstAndACancelLeavesNoNewOne) {
    share_->StartRecording();
    ASSERT_TRUE(StepUntil([&] { return Shares().size() == 1; }));
    const std::string first = share_->recordedPath();

    // A start with a finished file at hand does two things: it shares that file again, then
    // records a new one.
    share_->StartRecording();
    ASSERT_TRUE(StepUntil([&] { return Shares().size() == 2; }));
    EXPECT_EQ(Shares().back()["path"], first);
    EXPECT_TRUE(share_->IsRecording()) << "and records anew";
    // This start also shares the first file before it finds a recording under way, which accounts
    // for the third share counted at the end.
    share_->StartRecording();
    EXPECT_TRUE(share_->IsRecording()) << "a start while recording goes no further";

    share_->CancelRecording();
    EXPECT_FALSE(share_->IsRecording());
    EXPECT_FALSE(recordingCamera_->enabled());
    // Three seconds exceed the two-second video, so a recording that had survived the cancel would
    // have ended and been shared by now.
    StepFrames(90, 1.0 / 30.0);
    EXPECT_EQ(MP4Count(), 1) << "the cancelled recording left its file";
    EXPECT_EQ(Shares().size(), 3u) << "the third start shared the earlier file, the cancel nothing";
}

class RecordTextureTest : public share_test::RecordingTest {
protected:
    // No frame is stepped here, unlike in the fixture above: the tests set options such as the
    // automatic start before the recorder's first frame.
    void SetUp() override {
        RecordingTest::SetUp();
        SceneObject* object = SceneObject::Create("RecordTexture");
        recorder_ = object->AddComponent<RecordTexture>();
        recorder_->recordingMainCamera = recordingCamera_;
        recorder_->mainCam = mainCamera_;
        label_ = engine::NewUiObject("Status").sceneObject().AddComponent<engine::Text>();
        recorder_->statusLabel = label_;
    }

    RecordTexture* recorder_ = nullptr;
    engine::Text* label_ = nullptr;
};

TEST_F(RecordTextureTest, RecordsTenSecondsSaysSoOnItsLabelAndSharesTheFile) {
    StepFrames(2);
    recorder_->TriggerRecordAndShare();
    // rfind from position 0 finds the text only at the very start, so this is a prefix test and
    // the time that follows may vary.
    EXPECT_EQ(label_->text.rfind("started recording screen, time: ", 0), 0u) << label_->text;
    EXPECT_TRUE(recordingCamera_->enabled());
    // Changed after the start on purpose: a copy made once at the start would miss it, so the
    // value has to be carried over during recording.
    mainCamera_->fieldOfView = 52.0f;
    StepFrames(1, 1.0 / 30.0);
    EXPECT_FLOAT_EQ(recordingCamera_->fieldOfView, 52.0f) << "follows the main camera's field of view";
    ASSERT_TRUE(StepUntil([&] { return Logged("User shared recording!"); }));
    ASSERT_EQ(Shares().size(), 1u);
    const std::string file = Shares().front()["path"].get<std::string>();
    EXPECT_TRUE(Logged("OnRecording(),path:" + file));
    // The finished path replaces the "started recording" text, and the two sharing messages are
    // then added below it.
    EXPECT_EQ(label_->text, "recorded: " + file + "\nsharing media\ncompleted share");
    EXPECT_FALSE(recordingCamera_->enabled());
    // This recorder is given no video controller, so its length comes from its own constant. A
    // sound track is still required.
    share_test::ExpectRecording(file, kScreenSize, RecordTexture::kLengthSeconds);
}

TEST_F(RecordTextureTest, StartsByItselfWhenToldAndAnEndedRecorderLeavesNoFile) {
    recorder_->autoStartRecordingOnStartup = true;
    StepFrames(2);
    EXPECT_TRUE(recorder_->IsRecording());
    // One second is far from the full length, so the recorder is destroyed in the middle of its
    // work.
    StepFrames(30, 1.0 / 30.0);
    SceneObject::Destroy(recorder_->sceneObject());
    StepFrames(1);
    // The file may go some frames after the object does, so the test waits for it and then steps
    // another second to see that it stays away.
    EXPECT_TRUE(StepUntil([&] { return MP4Count() == 0; }));
    StepFrames(30, 1.0 / 30.0);
    EXPECT_EQ(MP4Count(), 0);
    EXPECT_TRUE(Shares().empty());
}

}  // namespace
}  // namespace quorrix
