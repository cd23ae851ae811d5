/*
 * Checks live pose output from recording to playback: frames become a JSON file, JSON becomes an
 * animation, and an animation turns a rig. The recorder tests start a take, queue frames and end
 * it, then step the engine in WaitWritten until the callback fills `written`, and read the file
 * after that. The parser tests hand literal text to FromJson without an engine. The playback tests
 * build animations in which the root's turn in degrees names the frame, so the turn shown tells
 * which pose playback has reached.
 */
#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tests/motion/live/LivePlayerFixture.h"
#include "tests/support/TempFolder.h"
#include "motion/live/AIOutputAnimation.h"
#include "motion/live/AIOutputPlayback.h"
#include "motion/live/AIOutputRecorder.h"
#include "engine/core/Time.h"

#include "tests/motion/live/ReadText.h"

namespace {

using live_test::ReadText;

namespace fs = std::filesystem;
using quorrix::AIOutputAnimation;
using quorrix::AIOutputFrame;
using quorrix::AIOutputRecorder;
using testing_support::StepFrames;

class PoseRecorderTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Set before the recorder exists, so the temporary folder is found whether the variable is
        // read at creation or at the start of a take. The last argument, 1, replaces a value
        // inherited from the environment.
        ASSERT_EQ(::setenv("QUORRIX_CACHE_DIR", cache.path().c_str(), 1), 0);
        recorder = engine::SceneObject::Create("Recorder")->AddComponent<AIOutputRecorder>();
        recorder->OnRecordingWritten.Subscribe(*recorder, [this](bool ok) { written = ok; });
    }
    // The environment belongs to the whole process, so a variable left behind would still point
    // later tests at this test's folder.
    void TearDown() override {
        ::unsetenv("QUORRIX_CACHE_DIR");
        EngineTest::TearDown();
    }
    // Steps frames until the recorder has reported its file. The writes run on other threads, so the wait is
    // for them, with a deadline that only guards against a hang.
    void WaitWritten() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        // `written` is tested for holding a value, not for being true, so a reported failure ends
        // the wait as well.
        while (!written && std::chrono::steady_clock::now() < deadline) {
            StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(written.has_value()) << "the recording never finished";
    }

    testing_support::TempFolder cache;
    AIOutputRecorder* recorder = nullptr;
    // Empty until the recorder reports, which keeps a write still under way apart from one that
    // failed (false).
    std::optional<bool> written;
};

TEST_F(PoseRecorderTest, FileIsNamedAfterTheStartOnTheTwentyFourHourClock) {
    std::tm start{};
    // std::tm counts years from 1900 and months from zero, so 2026 is stored as 126 and month 2 is
    // March, the 03 in the name.
    start.tm_year = 2026 - 1900;
    start.tm_mon = 2;
    start.tm_mday = 4;
    start.tm_hour = 13;
    start.tm_min = 5;
    start.tm_sec = 9;
    EXPECT_EQ(AIOutputRecorder::FileNameFor(start), "onpremscan_2026_03_04_13_05_09.json");
    start.tm_hour = 1;
    EXPECT_EQ(AIOutputRecorder::FileNameFor(start), "onpremscan_2026_03_04_01_05_09.json");
}

TEST_F(PoseRecorderTest, FramesQueuedInOneFrameReachTheFileInOrder) {
    recorder->StartRecording("ignored.mp4");
    const std::vector<float> a{1.0f}, b{2.0f, 2.5f}, c{3.0f};
    // No frame is stepped between the three calls, so they share one engine time and each stamp is
    // 0.0. The second pose has two values, which makes a swapped or merged frame visible in the
    // text.
    recorder->RecordFrame(a);
    recorder->RecordFrame(b);
    recorder->RecordFrame(c);
    recorder->EndRecording("ignored.mp4");
    WaitWritten();
    ASSERT_TRUE(*written);
    EXPECT_EQ(ReadText(recorder->OnPremScanPath()),
              "{\"poses\":[{\"pose\":[1.0],\"timestamp\":0.0},{\"pose\":[2.0,2.5],\"timestamp\":0.0},"
              "{\"pose\":[3.0],\"timestamp\":0.0}]}");
    EXPECT_EQ(std::filesystem::path(recorder->OnPremScanPath()).parent_path(), cache.path());
}

TEST_F(PoseRecorderTest, RecordingWithoutFramesHoldsAnEmptyListAndFramesOutsideOneAreIgnored) {
    const std::vector<float> pose(95, 0.5f);
    recorder->RecordFrame(pose);
    EXPECT_TRUE(recorder->OnPremScanPath().empty());
    recorder->StartRecording("");
    recorder->EndRecording("");
    // The take has ended but its write may still be running, so this late frame must not slip into
    // the list being written.
    recorder->RecordFrame(pose);
    WaitWritten();
    EXPECT_EQ(ReadText(recorder->OnPremScanPath()), "{\"poses\":[]}");
}

TEST_F(PoseRecorderTest, RecordedTakePlaysBackAsTheSamePosesAtTheirTimes) {
    recorder->StartRecording("");
    std::vector<quorrix::PoseVector> poses;
    std::vector<double> times;
    for (int i = 0; i < 120; ++i) {  // two seconds at 60 frames a second
        quorrix::PoseVector pose(95);
        // Values differ by frame and by element: element 5 of frame 2 is 0.0205. The last element
        // adds 0.0094, less than the 0.01 between frames, so a mixed-up frame or element shows in
        // the comparison.
        for (std::size_t k = 0; k < pose.size(); ++k) pose[k] = static_cast<float>(i) * 0.01f + static_cast<float>(k) * 1e-4f;
        recorder->RecordFrame(pose);
        poses.push_back(pose);
        // Read before the step, while the engine time is still the one at which the frame was
        // recorded.
        times.push_back(engine::Time::time());
        StepFrames(1);
    }
    // Stamps in the file count from the first recorded frame, so this time is subtracted from the
    // others before comparing.
    const double start = times.front();
    recorder->EndRecording("");
    WaitWritten();
    ASSERT_TRUE(*written);
    const std::string text = ReadText(recorder->OnPremScanPath());
    EXPECT_FALSE(nlohmann::json::parse(text, nullptr, false).is_discarded());
    const AIOutputAnimation played = testing_support::Expected(AIOutputAnimation::FromFile(recorder->OnPremScanPath()));
    ASSERT_EQ(played.poses.size(), poses.size());
    for (std::size_t i = 0; i < poses.size(); ++i) {
        EXPECT_EQ(played.poses[i].pose, poses[i]) << "frame " << i;
        EXPECT_FLOAT_EQ(played.poses[i].timestamp, static_cast<float>(times[i] - start)) << "frame " << i;
    }
}

TEST_F(PoseRecorderTest, AFailedWriteIsReportedAndKeepsTheEarlierTakeOfTheSameName) {
    // The take is written beside its name first: a folder there makes every write fail, even for root.
    const std::time_t now = std::time(nullptr);
    // The name holds the second at which the take starts, and the clock may move on before that.
    // Ten names, from now to nine seconds later, are blocked so that the one chosen is among them.
    for (int s = 0; s < 10; ++s) {
        const std::time_t at = now + s;
        std::tm local{};
        localtime_r(&at, &local);
        const fs::path earlier = cache.path() / AIOutputRecorder::FileNameFor(local);
        std::ofstream(earlier) << "earlier take";
        fs::create_directory(earlier.string() + ".part");
    }
    recorder->StartRecording("");
    recorder->RecordFrame(std::vector<float>(95, 0.0f));
    recorder->EndRecording("");
    WaitWritten();
    EXPECT_FALSE(*written);
    EXPECT_TRUE(Logged("The pose recording could not be written"));
    EXPECT_EQ(ReadText(recorder->OnPremScanPath()), "earlier take");
}

// `name` becomes part of the test's name, where GoogleTest wants letters, digits or underscores;
// `reason` is a fragment searched for in the error.
struct BadRecording {
    const char* name;
    const char* text;
    const char* reason;
};

class BadRecordings : public ::testing::TestWithParam<BadRecording> {};

TEST_P(BadRecordings, AreRefusedWithTheirReason) {
    const engine::Result<AIOutputAnimation> read = AIOutputAnimation::FromJson(GetParam().text);
    ASSERT_FALSE(read);
    EXPECT_NE(read.error().find(GetParam().reason), std::string::npos) << read.error();
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BadRecordings,
    ::testing::Values(BadRecording{"CutOff", "{\"poses\":[{\"pose\":[1,2],\"timestamp\":0.1},{\"po", "not valid JSON"},
                      BadRecording{"NotAnObject", "[1,2,3]", "not a JSON object"},
                      BadRecording{"NoPoses", "{\"frames\":[]}", "no \"poses\" list"},
                      BadRecording{"FrameNotAnObject", "{\"poses\":[3]}", "frame 0"},
                      BadRecording{"PoseOfText", "{\"poses\":[{\"pose\":[\"a\"]}]}", "other than numbers"},
                      BadRecording{"TimestampOfText", "{\"poses\":[{\"pose\":[],\"timestamp\":\"x\"}]}", "not a number"}),
    [](const testing::TestParamInfo<BadRecording>& param) { return std::string(param.param.name); });

TEST(PoseRecordingText, FrameWithoutTimestampReadsAsZeroAndAnyPoseLengthIsKept) {
    // The first frame puts its timestamp before its pose, so the order of keys must not matter.
    // Poses of three values and of one are both kept, since reading does not check the length.
    const AIOutputAnimation read = testing_support::Expected(
        AIOutputAnimation::FromJson("{\"poses\":[{\"timestamp\":0.25,\"pose\":[1,2,3]},{\"pose\":[4]}]}"));
    ASSERT_EQ(read.poses.size(), 2u);
    EXPECT_EQ(read.poses[0].pose, (quorrix::PoseVector{1, 2, 3}));
    EXPECT_FLOAT_EQ(read.poses[0].timestamp, 0.25f);
    EXPECT_FLOAT_EQ(read.poses[1].timestamp, 0.0f);
    EXPECT_EQ(read.poses[0].ToString(), "[0.25] Pose");
}

class PlaybackTest : public live_test::LivePlayerTest {
protected:
    quorrix::AIOutputPlayback* playback() {
        if (!playback_) playback_ = rig.player->sceneObject().AddComponent<quorrix::AIOutputPlayback>();
        return playback_;
    }
    // Frame i of the recording turns the root i degrees.
    static AIOutputAnimation Turning(int frames) {
        AIOutputAnimation animation;
        // With zero in each stamp the recording counts as unstamped, and AssignAnimation is
        // expected to space the frames itself: frame 45 at 45 / 30 = 1.5 s.
        for (int i = 0; i < frames; ++i) animation.poses.push_back({Turned(static_cast<float>(i)), 0.0f});
        return animation;
    }

private:
    quorrix::AIOutputPlayback* playback_ = nullptr;
};

TEST_F(PlaybackTest, UnstampedFramesPlayAtThirtyASecondAndOnePerRenderedFrame) {
    playback()->AssignAnimation(Turning(60));
    EXPECT_FLOAT_EQ(playback()->animation()->poses[45].timestamp, 1.5f);
    StepFrames(60, 1.0 / 60.0);  // one second at 60 frames a second
    EXPECT_NEAR(ShownTurn(), 30.0f, 1.01f);
    // At 10 frames a second the recording is denser than the frames: one pose per frame, no catching up.
    const float before = ShownTurn();
    // Half a second is worth 15 poses by time, yet five rendered frames may advance the turn by
    // five degrees at most.
    StepFrames(5, 0.1);
    EXPECT_NEAR(ShownTurn() - before, 5.0f, 0.01f);
    StepFrames(100, 0.1);
    EXPECT_FALSE(playback()->IsPlaying());
    EXPECT_NEAR(ShownTurn(), 59.0f, 0.01f);
}

TEST_F(PlaybackTest, AStampedFrameWaitsForItsTimeAndANewAssignmentRestarts) {
    AIOutputAnimation animation;
    animation.poses = {{Turned(10.0f), 0.0f}, {Turned(20.0f), 0.5f}};
    playback()->AssignAnimation(animation);
    StepFrames(1, 0.1);
    // The first step shows the pose stamped 0. Three more bring the time to 0.4 s, short of 0.5,
    // so the second pose has to wait for the two steps after these.
    StepFrames(3, 0.1);  // 0.4 s
    EXPECT_NEAR(ShownTurn(), 10.0f, 0.01f);
    StepFrames(2, 0.1);
    EXPECT_NEAR(ShownTurn(), 20.0f, 0.01f);
    playback()->AssignAnimation(animation);
    StepFrames(1, 0.1);
    EXPECT_NEAR(ShownTurn(), 10.0f, 0.01f);
    playback()->StopStopPlayBack();
    EXPECT_FALSE(playback()->IsPlaying());
    playback()->StopStopPlayBack();
}

TEST_F(PlaybackTest, EmptyRecordingEndsAtOnceAndShortPosesAreIgnored) {
    playback()->AssignAnimation({});
    StepFrames(1);
    EXPECT_FALSE(playback()->IsPlaying());
    AIOutputAnimation shortPoses;
    // The second pose is one value short of 95, so it must be passed over and the 40 degrees of
    // the first must stay.
    shortPoses.poses = {{Turned(40.0f), 0.0f}, {quorrix::PoseVector(94, 0.3f), 0.0f}};
    playback()->AssignAnimation(shortPoses);
    StepFrames(10);
    EXPECT_NEAR(ShownTurn(), 40.0f, 0.01f);
}

}  // namespace
