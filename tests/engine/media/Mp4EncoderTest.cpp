/*
 * Records numbered test frames, and sound where asked, with Mp4Encoder and checks the resulting
 * files from outside. Most tests go through Record, which feeds one encoder from two threads,
 * disposes of it and returns the path of the file. Probe then has ffprobe describe the file as
 * JSON, and VideoPlayer serves to decode the frames back. The other tests drive the encoder
 * directly to look at refused input and at failures, where a single completion must carry the
 * error and no file may remain.
 */
#include "engine/core/Log.h"
#include "engine/media/Mp4Encoder.h"
#include "engine/video/VideoPlayer.h"
#include "tests/engine/video/FramePattern.h"
#include "tests/engine/video/ProgramRun.h"
#include "tests/engine/video/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <thread>

namespace engine {
namespace {

constexpr double kStep = 1.0 / 30.0;

// Runs ffprobe with the options in `what` and parses its answer. Parsing is told not to throw, so
// broken output gives a discarded JSON value and the test fails on its checks instead of on an
// exception.
nlohmann::json Probe(const std::string& path, const std::string& what) {
    bool ok = false;
    const std::string out = test::RunProgram("ffprobe -v error -of json " + what + " " + test::Quoted(path), ok);
    EXPECT_TRUE(ok) << "ffprobe failed on " << path;
    return nlohmann::json::parse(out, nullptr, false);
}

// Returns a pointer into `probe`, or null when there is no stream of that type. The probe has to
// outlive the pointer, so callers keep it in a named variable.
const nlohmann::json* StreamOfType(const nlohmann::json& probe, const std::string& type) {
    for (const auto& stream : probe["streams"]) {
        if (stream.value("codec_type", "") == type) return &stream;
    }
    return nullptr;
}

// Counts the direct entries of the folder, subfolders included, so a leftover folder is noticed as
// well as a leftover file.
std::size_t FilesIn(const std::filesystem::path& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
    return count;
}

class Mp4EncoderTest : public ::testing::Test {
protected:
    // Encodes `frames` pattern frames at 30 per second; sound, when asked, comes from another thread
    // in 10 ms blocks while the frames go in.
    std::string Record(Mp4EncoderSettings settings, int frames) {
        // The settings are a copy, so the caller's folder is replaced here without changing the
        // caller's object.
        settings.folder = folder_.Path();
        std::string finished;
        std::string failure;
        int completions = 0;
        Mp4Encoder encoder(settings, [&](const Result<std::string>& path) {
            finished = path.value_or("");
            // Read on success too, where the error is expected to be empty; the check at the end
            // of Record depends on it.
            failure = path.error();
            ++completions;
        });
        std::thread sound;
        if (settings.channels > 0) {
            sound = std::thread([&encoder, settings, frames] {
                // A hundredth of a second: 480 sample frames at 48000 Hz, which makes 960 floats
                // for two channels.
                const int blockFrames = settings.sampleRate / 100;
                std::vector<float> block(static_cast<std::size_t>(blockFrames * settings.channels));
                // Makes the sound as long as the video, rounded down to whole blocks: 300 frames
                // last 10 seconds and give 1000 blocks.
                const int blocks = frames * 100 / 30;
                for (int b = 0; b < blocks; ++b) {
                    for (std::size_t i = 0; i < block.size(); ++i) {
                        block[i] = 0.5f * static_cast<float>(std::sin(0.05 * static_cast<double>(b * blockFrames + i)));
                    }
                    encoder.CommitSamples(block, b * 0.01);
                }
            });
        }
        // Frames go in on the test's thread while the sound thread is running, so CommitFrame and
        // CommitSamples are called at the same time.
        for (int frame = 0; frame < frames; ++frame) {
            EXPECT_TRUE(encoder.CommitFrame(test::PatternFrame(encoder.Width(), encoder.Height(), frame), frame * kStep));
        }
        // The thread uses the encoder by reference, so it must end before Dispose. It must also be
        // joined before its object is destroyed, or std::thread would terminate the program.
        if (sound.joinable()) sound.join();
        encoder.Dispose();
        // The completion has to run inside Dispose at the latest, as nothing waits for it
        // afterwards.
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(failure.empty()) << failure;
        return finished;
    }

    test::TempFolder folder_;
};

TEST_F(Mp4EncoderTest, DefaultsAreTheSharedRecordingSettings) {
    const Mp4EncoderSettings settings;
    EXPECT_DOUBLE_EQ(settings.frameRate, 30.0);
    EXPECT_EQ(settings.bitRate, 5'909'760);
    EXPECT_DOUBLE_EQ(settings.keyframeIntervalSeconds, 3.0);
    EXPECT_EQ(settings.channels, 0);
}

TEST_F(Mp4EncoderTest, WritesTheAskedStreamsBitRateAndKeyframes) {
    Mp4EncoderSettings settings;
    settings.width = 640;
    settings.height = 360;
    settings.sampleRate = 48000;
    settings.channels = 2;
    const std::string path = Record(settings, 300);
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::path(path).extension(), ".mp4");
    EXPECT_EQ(FilesIn(folder_.Path()), 1u) << "the temporary file is gone";

    const nlohmann::json probe = Probe(path, "-show_streams");
    const nlohmann::json* video = StreamOfType(probe, "video");
    ASSERT_NE(video, nullptr);
    EXPECT_EQ((*video)["codec_name"], "h264");
    EXPECT_EQ((*video)["width"], 640);
    EXPECT_EQ((*video)["height"], 360);
    EXPECT_EQ((*video)["avg_frame_rate"], "30/1");
    EXPECT_EQ((*video)["nb_frames"], "300");
    const double bitRate = std::stod((*video)["bit_rate"].get<std::string>());
    // The rate may differ by 15 percent, here 886,464 bits per second either way, since an encoder
    // only approaches its target.
    EXPECT_NEAR(bitRate, 5'909'760.0, 0.15 * 5'909'760.0);

    const nlohmann::json* audio = StreamOfType(probe, "audio");
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ((*audio)["codec_name"], "aac");
    EXPECT_EQ((*audio)["sample_rate"], "48000");
    EXPECT_EQ((*audio)["channels"], 2);
    EXPECT_NEAR(std::stod((*audio)["duration"].get<std::string>()), 10.0, 0.1);

    const nlohmann::json frames = Probe(path, "-select_streams v -show_entries frame=key_frame");
    std::vector<int> keyframes;
    int index = 0;
    for (const auto& frame : frames["frames"]) {
        if (frame["key_frame"] == 1) keyframes.push_back(index);
        ++index;
    }
    EXPECT_EQ(index, 300);
    // A keyframe every 3 seconds at 30 frames per second means one every 90 frames, beginning with
    // the first.
    EXPECT_EQ(keyframes, (std::vector<int>{0, 90, 180, 270}));
}

TEST_F(Mp4EncoderTest, AudioStreamOnlyWhenChannelsAreAsked) {
    struct Case {
        int sampleRate;
        int channels;
        bool audio;
    };
    // The middle case has a sample rate but no channels: the channel count alone decides whether
    // there is an audio stream.
    for (const Case& c : {Case{0, 0, false}, Case{44100, 0, false}, Case{44100, 1, true}}) {
        SCOPED_TRACE(c.channels);
        Mp4EncoderSettings settings;
        settings.width = 160;
        settings.height = 120;
        settings.sampleRate = c.sampleRate;
        settings.channels = c.channels;
        const std::string path = Record(settings, 30);
        ASSERT_FALSE(path.empty());
        const nlohmann::json probe = Probe(path, "-show_streams");
        EXPECT_NE(StreamOfType(probe, "video"), nullptr);
        EXPECT_EQ(StreamOfType(probe, "audio") != nullptr, c.audio);
    }
}

TEST_F(Mp4EncoderTest, OddSizesAreRoundedToEvenOnes) {
    Mp4EncoderSettings settings;
    settings.width = 675;
    settings.height = 507;
    settings.folder = folder_.Path();
    // Made without a completion handler, which the encoder must accept up to and including
    // Dispose. Odd sizes go down to the next even number: 675 becomes 674 and 507 becomes 506.
    Mp4Encoder probeSize(settings, nullptr);
    EXPECT_EQ(probeSize.Width(), 674);
    EXPECT_EQ(probeSize.Height(), 506);
    // Frames have to be in the rounded size the encoder reports, not in the size that was asked
    // for.
    probeSize.CommitFrame(test::PatternFrame(674, 506, 0), 0.0);
    probeSize.Dispose();

    const std::string path = Record(settings, 10);
    ASSERT_FALSE(path.empty());
    const nlohmann::json probe = Probe(path, "-show_streams");
    const nlohmann::json* video = StreamOfType(probe, "video");
    ASSERT_NE(video, nullptr);
    EXPECT_EQ((*video)["width"], 674);
    EXPECT_EQ((*video)["height"], 506);
}

TEST_F(Mp4EncoderTest, FramesDecodeBackInOrderWithTheirTimes) {
    Mp4EncoderSettings settings;
    settings.width = 320;
    settings.height = 240;
    const std::string path = Record(settings, 40);
    VideoPlayer player;
    player.SetUrl(path);
    player.Prepare();
    ASSERT_EQ(player.FrameCount(), 40u);
    for (int frame = 0; frame < 40; ++frame) {
        // The first step shows frame 0, so the loop steps before it reads. The number is drawn
        // into the picture itself, so a lost, doubled or swapped frame would be seen.
        player.StepForward();
        ASSERT_EQ(test::ReadFrameNumber(player.Pixels(), player.Width(), player.Height()), frame);
    }
}

TEST_F(Mp4EncoderTest, BadFramesAreRefusedWithoutSpoilingTheRecording) {
    Mp4EncoderSettings settings;
    settings.width = 160;
    settings.height = 120;
    settings.folder = folder_.Path();
    std::string finished;
    Mp4Encoder encoder(settings, [&finished](const Result<std::string>& path) { finished = path.value_or(""); });
    Log::SetConsoleEnabled(false);
    EXPECT_FALSE(encoder.CommitFrame(test::PatternFrame(100, 100, 0), 0.0));
    EXPECT_FALSE(encoder.CommitSamples(std::vector<float>(64, 0.0f), 0.0)) << "no audio stream was asked for";
    Log::SetConsoleEnabled(true);
    EXPECT_TRUE(encoder.CommitFrame(test::PatternFrame(160, 120, 0), 0.0));
    // Times must rise strictly. The same picture is accepted on the next line with a later time,
    // so the time alone was the cause.
    EXPECT_FALSE(encoder.CommitFrame(test::PatternFrame(160, 120, 1), 0.0)) << "a frame not later than the last";
    EXPECT_TRUE(encoder.CommitFrame(test::PatternFrame(160, 120, 1), kStep));
    encoder.Dispose();
    ASSERT_FALSE(finished.empty());
    const nlohmann::json probe = Probe(finished, "-show_streams");
    const nlohmann::json* video = StreamOfType(probe, "video");
    ASSERT_NE(video, nullptr);
    // Only the two accepted frames are in the file; the refused calls neither added a frame nor
    // ended the recording.
    EXPECT_EQ(video->value("nb_frames", ""), "2");
}

TEST_F(Mp4EncoderTest, FailedEncodeReportsAnErrorAndLeavesNoFile) {
    Log::SetConsoleEnabled(false);
    // `setUp` changes the settings before the encoder is built, and `during` acts between its
    // construction and its disposal.
    struct Case {
        const char* what;
        std::function<void(Mp4EncoderSettings&)> setUp;
        std::function<void(Mp4Encoder&, const std::filesystem::path&)> during;
    };
    const auto twoFrames = [](Mp4Encoder& encoder, const std::filesystem::path&) {
        encoder.CommitFrame(test::PatternFrame(160, 120, 0), 0.0);
        encoder.CommitFrame(test::PatternFrame(160, 120, 1), kStep);
    };
    const std::vector<Case> cases = {
        {"missing folder", [](Mp4EncoderSettings& s) { s.folder /= "missing"; }, twoFrames},
        {"no frames", [](Mp4EncoderSettings&) {}, [](Mp4Encoder&, const std::filesystem::path&) {}},
        {"bad size", [](Mp4EncoderSettings& s) { s.width = 1; }, twoFrames},
        {"folder removed while recording", [](Mp4EncoderSettings& s) { s.folder /= "gone"; },
         [&](Mp4Encoder& encoder, const std::filesystem::path& folder) {
             // Both frames go in before the folder is removed, so the failure comes in the middle
             // of a recording and not at its start.
             twoFrames(encoder, folder);
             std::filesystem::remove_all(folder);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mp4EncoderSettings settings;
        settings.width = 160;
        settings.height = 120;
        settings.folder = folder_.Path();
        c.setUp(settings);
        // Only the folder that is to vanish later is created here; the one called "missing" must
        // stay absent.
        if (settings.folder.filename() == "gone") std::filesystem::create_directory(settings.folder);
        int completions = 0;
        // Starts as a value no completion would give, so the empty string checked below proves
        // that the handler ran and got an error.
        std::string finished = "unset";
        std::string failure;
        Mp4Encoder encoder(settings, [&](const Result<std::string>& path) {
            finished = path.value_or("");
            failure = path.error();
            ++completions;
        });
        c.during(encoder, settings.folder);
        encoder.Dispose();
        // Disposing twice is allowed, and the second call must not report again: the count below
        // stays at one.
        encoder.Dispose();
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(finished, "");
        EXPECT_FALSE(failure.empty());
        // Also shows that the encoder did not create the missing folder on its own.
        EXPECT_EQ(FilesIn(folder_.Path()), 0u);
    }
    Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace engine
