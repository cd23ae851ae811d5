#include "viewer/share/RecordAndShareController.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "bridge/CommunicationWithNative.h"
#include "engine/render/Display.h"
#include "engine/render/PrimitiveObject.h"
#include "engine/scene/SceneObject.h"
#include "tests/engine/video/ProgramRun.h"
#include "tests/viewer/share/RecordingProbe.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempFolder.h"

namespace quorrix {
namespace {

using engine::SceneObject;
using share_test::FrameDigest;
using share_test::Probe;
using testing_support::StepFrames;

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr double kVideoSeconds = 2.0;
constexpr double kShortVideoSeconds = 0.6;

TEST(RecordAndShareGeometryTest, SizesFollowTheScreen) {
    struct Case {
        int width, height, textureWidth, textureHeight, videoHeight;
        float scaleY;
    };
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

// A real recording: a headless display, a moving cube, a video with sound, the recorder of what was shared.
class RecordAndShareControllerTest : public testing_support::EngineTest {
protected:
    static void SetUpTestSuite() {
        engine::DisplayOptions options;
        options.width = kScreenWidth;
        options.height = kScreenHeight;
        options.headless = true;
        display_ = engine::Display::Open(options).release();
        ASSERT_TRUE(MakeVideo(VideoPath(), kVideoSeconds));
        ASSERT_TRUE(MakeVideo(ShortVideoPath(), kShortVideoSeconds));
    }
    static bool MakeVideo(const std::filesystem::path& path, double length) {
        bool ok = false;
        const std::string seconds = std::to_string(length);
        engine::test::RunProgram("ffmpeg -y -loglevel error -f lavfi -i testsrc2=size=320x240:rate=30:duration=" + seconds +
                                     " -f lavfi -i sine=frequency=440:sample_rate=44100:duration=" + seconds +
                                     " -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest " + engine::test::Quoted(path.string()),
                                 ok);
        return ok;
    }
    static void TearDownTestSuite() {
        delete display_;
        display_ = nullptr;
    }
    static std::filesystem::path VideoPath() { return videoFolder_.path() / "scan.mp4"; }
    static std::filesystem::path ShortVideoPath() { return videoFolder_.path() / "short.mp4"; }

    void SetUp() override {
        setenv("QUORRIX_SHARE_RECORD_FILE", SharedFile().c_str(), 1);
        setenv("QUORRIX_SHARE_RECORDING_FOLDER", (folder_.path() / "out").c_str(), 1);
        EngineTest::SetUp();
        runtime().SetDisplay(display_);
        SceneObject* cameraObject = SceneObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->transform().SetPosition({0.0f, 0.0f, -4.0f});
        mainCamera_ = cameraObject->AddComponent<engine::Camera>();
        cube_ = &engine::PrimitiveObject::Create(engine::PrimitiveType::Cube, "Cube", glm::vec4(1.0f, 0.2f, 0.2f, 1.0f));
        video_ = SceneObject::Create("Video")->AddComponent<engine::VideoPlayerComponent>();
        video_->player().SetUrl(VideoPath().string());
        video_->player().Prepare();
        SceneObject* recordingObject = SceneObject::Create("RecordingMainCamera");
        recordingCamera_ = recordingObject->AddComponent<engine::Camera>();
        recordingCamera_->SetEnabled(false);
        controller_ = SceneObject::Create("RecordAndShareController")->AddComponent<RecordAndShareController>();
        controller_->videoController = video_;
        controller_->recordingMainCamera = recordingCamera_;
        controller_->mainCam = mainCamera_;
        controller_->blitToScreen = recordingObject->AddComponent<BlitToScreen>();
        StepFrames(2);
    }
    void TearDown() override {
        EngineTest::TearDown();
        unsetenv("QUORRIX_SHARE_RECORD_FILE");
        unsetenv("QUORRIX_SHARE_RECORDING_FOLDER");
    }

    std::string SharedFile() const { return (folder_.path() / "shared.jsonl").string(); }
    std::vector<nlohmann::json> Shares() const {
        std::vector<nlohmann::json> shares;
        std::ifstream in(SharedFile());
        for (std::string line; std::getline(in, line);) shares.push_back(nlohmann::json::parse(line));
        return shares;
    }
    // Steps frames (the cube turning) until `done` or a generous number of frames.
    template <class Condition>
    bool StepUntil(Condition done, int frames = 2000) {
        for (int i = 0; i < frames && !done(); ++i) {
            cube_->transform().SetEulerAngles({0.0f, static_cast<float>(i) * 3.0f, 10.0f});
            StepFrames(1, 1.0 / 30.0);
        }
        return done();
    }
    int MP4Count() const {
        int count = 0;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.path() / "out", ignored))
            count += entry.path().extension() == ".mp4";
        return count;
    }

    static inline engine::Display* display_ = nullptr;
    static inline testing_support::TempFolder videoFolder_;
    testing_support::TempFolder folder_;
    engine::Camera* mainCamera_ = nullptr;
    engine::Camera* recordingCamera_ = nullptr;
    SceneObject* cube_ = nullptr;
    engine::VideoPlayerComponent* video_ = nullptr;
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
    EXPECT_TRUE(Logged("targeRenderTextureWidth:400,targeVideoHeight:300"));

    EXPECT_EQ(Probe(file, "v:0", "stream=width,height"), "400,300");
    EXPECT_EQ(Probe(file, "v:0", "stream=r_frame_rate"), "30/1");
    EXPECT_NEAR(std::stod(Probe(file, "v:0", "stream=duration")), kVideoSeconds, 1.0 / 30.0);
    EXPECT_EQ(Probe(file, "a:0", "stream=codec_type"), "audio");
    // The cube turns: the first and the last frame differ.
    const std::string first = FrameDigest(file);
    const std::string last = FrameDigest(file, "-sseof -0.2");
    EXPECT_NE(first.find("MD5="), std::string::npos) << first;
    EXPECT_NE(last.find("MD5="), std::string::npos) << last;
    EXPECT_NE(first, last);
}

TEST_F(RecordAndShareControllerTest, CancelSharesNothingAndLeavesNoFile) {
    controller_->TriggerRecordAndShare();
    StepUntil([&] { return controller_->IsRecording(); });
    StepFrames(10, 1.0 / 30.0);
    controller_->CancelRecording();
    EXPECT_FALSE(controller_->IsInRecordingCycle());
    EXPECT_FALSE(controller_->IsRecording());
    // The cancelled file finishes on the encoder's thread, then goes.
    StepUntil([&] { return MP4Count() == 0; });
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

    controller_->TriggerRecordAndShare();
    EXPECT_FALSE(controller_->IsRecording());
    ASSERT_TRUE(StepUntil([&] { return Shares().size() == 2; }));
    EXPECT_EQ(Shares().back()["path"], first);
    EXPECT_EQ(MP4Count(), 1);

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
    EXPECT_NEAR(std::stod(Probe(file, "v:0", "stream=duration")), kShortVideoSeconds, 1.0 / 30.0);
}

TEST_F(RecordAndShareControllerTest, AnUnwritableFolderIsSaidAtOnce) {
    setenv("QUORRIX_SHARE_RECORDING_FOLDER", "/proc/quorrix-cannot-write-here", 1);
    controller_->TriggerRecordAndShare();
    setenv("QUORRIX_SHARE_RECORDING_FOLDER", (folder_.path() / "out").c_str(), 1);
    EXPECT_FALSE(controller_->IsInRecordingCycle());
    EXPECT_FALSE(recordingCamera_->enabled());
    EXPECT_TRUE(Logged("is not writable"));
}

}  // namespace
}  // namespace quorrix
