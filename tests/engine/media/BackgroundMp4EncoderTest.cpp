/*
 * Exercises an encoder that does its work on a thread of its own and reports the outcome through
 * the main loop. Frames and sound are committed without waiting, the encoder is disposed of, and
 * the test then steps engine frames until the completion arrives. The finished file is measured
 * with ffprobe rather than by asking the encoder. The fixture holds what the completion leaves
 * behind: how often it ran, on which thread, and the path or the failure.
 */
#include "engine/media/BackgroundMp4Encoder.h"

#include "tests/engine/video/FramePattern.h"
#include "tests/engine/video/ProgramRun.h"
#include "tests/engine/video/TempFolder.h"
#include "tests/support/EngineTest.h"

#include <chrono>
#include <thread>
#include <vector>

namespace engine {
namespace {

class BackgroundMp4EncoderTest : public testing_support::EngineTest {
protected:
    // Steps frames until the completion has come; the encoder's thread works meanwhile.
    bool AwaitCompletion() {
        // The limit keeps a lost completion from hanging the test: 2000 rounds of at least 2 ms
        // give the encoder four seconds or more.
        for (int frame = 0; frame < 2000 && completions_ == 0; ++frame) {
            testing_support::StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asks for exactly one, so two completions delivered in the same step fail as well.
        return completions_ == 1;
    }

    // The handler captures the fixture and folds both outcomes into result_: a plain path on
    // success, or the error behind "failed: ". Tests print result_ when a file check fails, so the
    // reason shows up there.
    Mp4Encoder::Completion Completion() {
        return [this](const Result<std::string>& path) {
            ++completions_;
            onMainThread_ = std::this_thread::get_id() == mainThread_;
            result_ = path ? *path : "failed: " + path.error();
        };
    }

    test::TempFolder folder_;
    int completions_ = 0;
    bool onMainThread_ = false;
    std::string result_;
    // Taken while the fixture is built, which happens on the thread that runs the test and steps
    // the frames.
    std::thread::id mainThread_ = std::this_thread::get_id();
};

TEST_F(BackgroundMp4EncoderTest, EveryQueuedFrameReachesTheFileAndTheMainLoopHearsOfIt) {
    Mp4EncoderSettings settings;
    settings.width = 320;
    settings.height = 240;
    settings.folder = folder_.Path();
    BackgroundMp4Encoder encoder(settings, Completion());
    constexpr int kFrames = 90;
    for (int frame = 0; frame < kFrames; ++frame) {
        encoder.CommitFrame(test::PatternFrame(encoder.Width(), encoder.Height(), frame), frame / 30.0);
    }
    encoder.Dispose();
    // Comes after the disposal on purpose. If it were accepted, the file would hold 91 frames
    // instead of 90.
    encoder.CommitFrame(test::PatternFrame(encoder.Width(), encoder.Height(), kFrames), kFrames / 30.0);
    // No engine frame has been stepped since the encoder was made, so even a finished encode must
    // not have called back yet.
    EXPECT_EQ(completions_, 0) << "the completion waits for the main loop";
    ASSERT_TRUE(AwaitCompletion());
    EXPECT_TRUE(onMainThread_);
    ASSERT_TRUE(std::filesystem::exists(result_)) << result_;
    bool ok = false;
    // The option -count_frames decodes the stream and counts what comes out, so the result doesn't
    // rest on a number stored in the file.
    const std::string frames = test::RunProgram(
        "ffprobe -v error -count_frames -select_streams v -show_entries stream=nb_read_frames -of csv=p=0 " +
            test::Quoted(result_),
        ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(std::stoi(frames), kFrames) << "a frame after the disposal is not written";
}

// The encoder opens on its thread; sound that comes before it is open is kept for it.
TEST_F(BackgroundMp4EncoderTest, SoundCommittedAtOnceReachesTheFile) {
    const Mp4EncoderSettings settings{
        .width = 320, .height = 240, .sampleRate = 44100, .channels = 1, .folder = folder_.Path()};
    BackgroundMp4Encoder encoder(settings, Completion());
    // 441 samples at 44100 Hz last 10 ms, which matches the step of 0.01 between block times; 100
    // blocks make one second.
    const std::vector<float> block(441, 0.25f);
    for (int b = 0; b < 100; ++b) encoder.CommitSamples(block, b * 0.01);
    for (int frame = 0; frame < 30; ++frame) {
        encoder.CommitFrame(test::PatternFrame(encoder.Width(), encoder.Height(), frame), frame / 30.0);
    }
    encoder.Dispose();
    ASSERT_TRUE(AwaitCompletion());
    ASSERT_TRUE(std::filesystem::exists(result_)) << result_;
    bool ok = false;
    const std::string duration = test::RunProgram(
        "ffprobe -v error -select_streams a -show_entries stream=duration -of csv=p=0 " + test::Quoted(result_), ok);
    ASSERT_TRUE(ok);
    EXPECT_NEAR(std::stod(duration), 1.0, 0.05) << "a second of sound was committed";
}

TEST_F(BackgroundMp4EncoderTest, AFailureReachesTheCompletionAndLeavesNoFile) {
    Mp4EncoderSettings settings;
    settings.width = 320;
    settings.height = 240;
    // This folder is never created, so the encoder has nowhere to write.
    settings.folder = folder_.Path() / "missing";
    {
        // The inner scope ends the encoder without a call to Dispose; the failure must still reach
        // the completion afterwards.
        BackgroundMp4Encoder encoder(settings, Completion());
        encoder.CommitFrame(test::PatternFrame(encoder.Width(), encoder.Height(), 0), 0.0);
    }
    ASSERT_TRUE(AwaitCompletion());
    EXPECT_EQ(result_.rfind("failed: ", 0), 0u) << result_;
    EXPECT_TRUE(std::filesystem::is_empty(folder_.Path()));
}

}  // namespace
}  // namespace engine
