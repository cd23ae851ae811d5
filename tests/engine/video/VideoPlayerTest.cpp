/*
 * Tests the video player and its decoder on real files made when the suite starts. Each picture of
 * the two main clips carries its own number, so a test compares what the player claims to show
 * with what its pixels say. The usual path is SetUrl, then Prepare or Play, then Update with a
 * chosen time step, which makes playback independent of the wall clock. The clips and their folder
 * are static and shared, so tests that need a damaged file write a new one beside them. Error
 * cases look at the player's error event and the state it is left in.
 */
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/media/Mp4Encoder.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "tests/engine/video/FramePattern.h"
#include "tests/engine/video/ProgramRun.h"
#include "tests/engine/video/TempFolder.h"
#include "tests/engine/video/UnconvertibleClip.h"
#include "tests/support/FifoGuard.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace engine {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// 45 pictures at 30 per second last 1.5 seconds, the same as the two tones in the ffmpeg command
// below. The encoder's 60 pictures last 2 seconds.
constexpr int kProgramFrames = 45;
constexpr int kEncoderFrames = 60;
// The length of one picture, so one Update with this step at normal speed moves by one picture.
constexpr double kStep = 1.0 / 30.0;

// Two clips that carry their frame numbers: one from the ffmpeg program (keyframe every 10 frames,
// B-frames, two audio tracks, turned a quarter turn), one from our own encoder.
class VideoPlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<test::TempFolder>();
        const std::string raw = folder_->File("frames.rgba");
        {
            // The inner scope closes the stream, so all bytes are in the file before ffmpeg reads
            // it.
            std::ofstream out(raw, std::ios::binary);
            for (int frame = 0; frame < kProgramFrames; ++frame) {
                const auto rgba = test::PatternFrame(kWidth, kHeight, frame);
                out.write(reinterpret_cast<const char*>(rgba.data()), static_cast<std::streamsize>(rgba.size()));
            }
        }
        // The clip is made in two passes: the first encodes, and the second copies the streams
        // unchanged and only adds the rotation.
        const std::string unturned = folder_->File("unturned.mp4");
        programClip_ = folder_->File("program.mp4");
        bool ok = false;
        // Raw pictures have no header, so the size, pixel format and rate are given here and must
        // agree with kWidth, kHeight and kStep. The two tones are mapped as separate tracks, which
        // the audio test relies on.
        test::RunProgram("ffmpeg -y -loglevel error -f rawvideo -pix_fmt rgba -s 320x240 -r 30 -i " +
                             test::Quoted(raw) +
                             " -f lavfi -i sine=frequency=440:sample_rate=44100:duration=1.5"
                             " -f lavfi -i sine=frequency=880:sample_rate=44100:duration=1.5"
                             " -map 0:v -map 1:a -map 2:a -c:v libx264 -pix_fmt yuv420p -g 10 -bf 2 -crf 12"
                             " -c:a aac " + test::Quoted(unturned),
                         ok);
        ASSERT_TRUE(ok) << "ffmpeg could not make the test clip";
        // ffmpeg 5.1 writes the rotate tag as counterclockwise degrees: 90 here is 270 clockwise.
        test::RunProgram("ffmpeg -y -loglevel error -i " + test::Quoted(unturned) +
                             " -map 0 -c copy -metadata:s:v:0 rotate=90 " + test::Quoted(programClip_),
                         ok);
        ASSERT_TRUE(ok) << "ffmpeg could not turn the test clip";

        Mp4EncoderSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.folder = folder_->Path();
        // The callback needs no capture because encoderClip_ is static. A failed encode stores an
        // empty path.
        Mp4Encoder encoder(settings, [](const Result<std::string>& path) { encoderClip_ = path.value_or(""); });
        for (int frame = 0; frame < kEncoderFrames; ++frame) {
            encoder.CommitFrame(test::PatternFrame(kWidth, kHeight, frame), frame * kStep);
        }
        // Dispose comes before the check because the path is expected to be set by the time it
        // returns.
        encoder.Dispose();
        ASSERT_FALSE(encoderClip_.empty());
    }
    // Destroying the folder object also deletes both clips.
    static void TearDownTestSuite() { folder_.reset(); }

    void SetUp() override {
        player_.errorReceived.Subscribe([this](VideoPlayer&, const std::string& message) { errors_.push_back(message); });
    }

    // Gives -1 when the player holds no picture, since an empty buffer does not have a picture's
    // size.
    int ShownNumber() const { return test::ReadFrameNumber(player_.Pixels(), player_.Width(), player_.Height()); }

    static inline std::unique_ptr<test::TempFolder> folder_;
    static inline std::string programClip_;
    static inline std::string encoderClip_;
    VideoPlayer player_;
    std::vector<std::string> errors_;
};

TEST_F(VideoPlayerTest, ReadsFrameCountRateAndSize) {
    struct Case {
        const std::string* clip;
        std::uint64_t frames;
    };
    for (const Case& c : {Case{&programClip_, kProgramFrames}, Case{&encoderClip_, kEncoderFrames}}) {
        SCOPED_TRACE(*c.clip);
        // A new player for each clip, so the count of prepared events starts from zero.
        VideoPlayer player;
        int prepared = 0;
        player.prepared.Subscribe([&prepared](VideoPlayer&) { ++prepared; });
        player.SetUrl(*c.clip);
        player.Prepare();
        ASSERT_TRUE(player.IsPrepared());
        // Nothing runs between Prepare and this line, so the event must fire before Prepare
        // returns.
        EXPECT_EQ(prepared, 1);
        EXPECT_EQ(player.FrameCount(), c.frames);
        EXPECT_DOUBLE_EQ(player.FrameRate(), 30.0);
        // 45 / 30 gives 1.5 seconds and 60 / 30 gives 2.
        EXPECT_DOUBLE_EQ(player.Length(), static_cast<double>(c.frames) / 30.0);
        // The turned clip still reports 320 x 240: the size is that of the stored picture, and the
        // rotation is given separately.
        EXPECT_EQ(player.Width(), kWidth);
        EXPECT_EQ(player.Height(), kHeight);
        // Preparing shows no picture yet, and -1 stands for that state.
        EXPECT_EQ(player.Frame(), -1);
    }
}

TEST_F(VideoPlayerTest, ReadsRotationFromTheFile) {
    player_.SetUrl(programClip_);
    player_.Prepare();
    EXPECT_EQ(player_.Rotation(), 270);
    VideoPlayer upright;
    upright.SetUrl(encoderClip_);
    upright.Prepare();
    EXPECT_EQ(upright.Rotation(), 0);
}

TEST_F(VideoPlayerTest, SettingAFrameShowsExactlyThatFrame) {
    for (const std::string* clip : {&programClip_, &encoderClip_}) {
        SCOPED_TRACE(*clip);
        VideoPlayer player;
        player.SetUrl(*clip);
        player.Prepare();
        // Forward, backward across keyframes, the same frame again, the ends.
        for (int frame : {0, 1, 7, 23, 44, 10, 9, 9, 3, 31}) {
            // The version may stay the same when the same frame is set again, as with 9 after 9,
            // but it must not go down, even when the player moves backwards.
            const std::uint64_t version = player.FrameVersion();
            player.SetFrame(frame);
            EXPECT_EQ(player.Frame(), frame);
            EXPECT_EQ(test::ReadFrameNumber(player.Pixels(), player.Width(), player.Height()), frame);
            // The time is the start of the picture, so frame 0 is at 0 and frame 31 at 31/30
            // seconds.
            EXPECT_DOUBLE_EQ(player.Time(), frame / 30.0);
            EXPECT_GE(player.FrameVersion(), version);
        }
    }
}

TEST_F(VideoPlayerTest, SetFrameClampsToTheVideo) {
    player_.SetUrl(programClip_);
    player_.Prepare();
    // The clip's frames run from 0 to 44, so 1000 becomes 44 and -5 becomes 0.
    player_.SetFrame(1000);
    EXPECT_EQ(player_.Frame(), kProgramFrames - 1);
    EXPECT_EQ(ShownNumber(), kProgramFrames - 1);
    player_.SetFrame(-5);
    EXPECT_EQ(ShownNumber(), 0);
}

TEST_F(VideoPlayerTest, StepForwardMovesOneFrameAndPauses) {
    player_.SetUrl(programClip_);
    // There is no Prepare here: Play prepares the video by itself.
    player_.Play();
    // No picture was shown before, so the first step goes from -1 to 0 rather than to 1. It also
    // ends the playback that Play began.
    player_.StepForward();
    EXPECT_FALSE(player_.IsPlaying());
    EXPECT_EQ(player_.Frame(), 0);
    EXPECT_EQ(ShownNumber(), 0);
    player_.SetFrame(8);
    for (int expected = 9; expected <= 12; ++expected) {
        player_.StepForward();
        EXPECT_EQ(player_.Frame(), expected);
        EXPECT_EQ(ShownNumber(), expected);
    }
    // The clock moves along with stepping: at frame 12 it stands at 12/30 = 0.4 seconds, though no
    // Update was called.
    EXPECT_DOUBLE_EQ(player_.ClockTime(), 12 / 30.0);
}

TEST_F(VideoPlayerTest, PlaybackFollowsTheFrameLoopTime) {
    std::vector<std::int64_t> ready;
    int started = 0;
    // The frameReady events are switched on by this flag, before playback starts, so that picture
    // 0 is counted too.
    player_.SetSendFrameReadyEvents(true);
    player_.frameReady.Subscribe([&ready](VideoPlayer&, std::int64_t frame) { ready.push_back(frame); });
    player_.started.Subscribe([&started](VideoPlayer&) { ++started; });
    player_.SetUrl(encoderClip_);
    player_.Play();
    EXPECT_EQ(started, 1);
    for (int expected = 0; expected < 20; ++expected) {
        // The first Update after Play shows picture 0 without moving past it, so update number n
        // shows picture n - 1.
        player_.Update(kStep);
        ASSERT_EQ(player_.Frame(), expected);
        EXPECT_EQ(ShownNumber(), expected);
    }
    // Twenty updates of one picture each give twenty events, the last for picture 19.
    EXPECT_EQ(ready.size(), 20u);
    EXPECT_EQ(ready.back(), 19);

    player_.Pause();
    // A whole second passes while paused and must change nothing.
    player_.Update(1.0);
    EXPECT_EQ(player_.Frame(), 19);
    player_.Play();
    // Resuming after a pause counts as a start again. The next Update goes on from 19 to 20, so
    // the paused second is not made up.
    EXPECT_EQ(started, 2);
    player_.Update(kStep);
    EXPECT_EQ(player_.Frame(), 20);
}

TEST_F(VideoPlayerTest, SpeedAndSkipOnDropSetHowFarAnUpdateGoes) {
    struct Case {
        float speed;
        bool skipOnDrop;
        double step;
        std::int64_t expected;
    };
    // The pictures to move are step * speed * 30. A step of 0.2 seconds gives 6 with skipping, but
    // 1 without it, since an update then moves by a single picture. Double speed over one
    // picture's time gives 2, and half speed over four pictures' time also gives 2.
    for (const Case& c : {Case{1.0f, true, 0.2, 6}, Case{1.0f, false, 0.2, 1}, Case{2.0f, true, kStep, 2},
                          Case{0.5f, true, 4 * kStep, 2}}) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << " skip " << c.skipOnDrop);
        VideoPlayer player;
        player.SetUrl(encoderClip_);
        player.SetPlaybackSpeed(c.speed);
        player.SetSkipOnDrop(c.skipOnDrop);
        player.Play();
        player.Update(c.step);  // shows frame 0
        player.Update(c.step);
        EXPECT_EQ(player.Frame(), c.expected);
        EXPECT_EQ(test::ReadFrameNumber(player.Pixels(), player.Width(), player.Height()), c.expected);
    }
}

TEST_F(VideoPlayerTest, LoopPointFiresOncePerPass) {
    int loops = 0;
    player_.loopPointReached.Subscribe([&loops](VideoPlayer&) { ++loops; });
    player_.SetUrl(programClip_);
    player_.SetLooping(true);
    player_.Play();
    player_.Update(kStep);  // frame 0
    // From frame 0 a pass of 45 pictures needs 45 steps to come back to frame 0. The 140 steps are
    // therefore three full passes and five more pictures, which gives three loop events and frame
    // 5.
    for (int step = 0; step < 3 * kProgramFrames + 5; ++step) player_.Update(kStep);
    EXPECT_EQ(loops, 3);
    EXPECT_TRUE(player_.IsPlaying());
    EXPECT_EQ(player_.Frame(), 5);
    EXPECT_EQ(ShownNumber(), 5);
}

TEST_F(VideoPlayerTest, WithoutLoopingPlaybackEndsOnTheLastFrame) {
    int ends = 0;
    player_.loopPointReached.Subscribe([&ends](VideoPlayer&) { ++ends; });
    player_.SetUrl(programClip_);
    player_.Play();
    // The first 45 updates show pictures 0 to 44 and the next one reaches the end. The updates
    // after that must neither raise the event again nor leave the last picture.
    for (int step = 0; step < 2 * kProgramFrames; ++step) player_.Update(kStep);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(player_.IsPlaying());
    EXPECT_EQ(player_.Frame(), kProgramFrames - 1);
    EXPECT_EQ(ShownNumber(), kProgramFrames - 1);

    // Playing again starts over; stepping past the end reports the end again.
    player_.Play();
    // No Update has run since Play, so Play itself must have brought the first picture back.
    EXPECT_EQ(ShownNumber(), 0);
    player_.SetFrame(kProgramFrames - 1);
    player_.StepForward();
    EXPECT_EQ(ends, 2);
}

TEST_F(VideoPlayerTest, StopReleasesTheVideoAndPlayStartsAgain) {
    player_.SetUrl(programClip_);
    player_.Play();
    player_.Update(kStep);
    player_.Update(kStep);
    // Stop goes further than Pause: it drops the prepared video and the picture, and the frame
    // number returns to -1.
    player_.Stop();
    EXPECT_FALSE(player_.IsPrepared());
    EXPECT_EQ(player_.Frame(), -1);
    EXPECT_TRUE(player_.Pixels().empty());
    // The source set before Stop is kept, so Play can prepare it again without another SetUrl.
    player_.Play();
    player_.Update(kStep);
    EXPECT_EQ(ShownNumber(), 0);
}

TEST_F(VideoPlayerTest, EnablingPlaysWhenPlayOnEnableIsSet) {
    player_.SetUrl(encoderClip_);
    // The player is disabled first so that the enabling below is a real change of state.
    player_.SetEnabled(false);
    player_.SetPlayOnEnable(false);
    player_.SetEnabled(true);
    EXPECT_FALSE(player_.IsPlaying());
    player_.SetEnabled(false);
    player_.SetPlayOnEnable(true);
    player_.SetEnabled(true);
    EXPECT_TRUE(player_.IsPlaying());
    player_.SetEnabled(false);
    // Disabling releases the video just as Stop does, instead of merely pausing it.
    EXPECT_FALSE(player_.IsPrepared());
}

TEST_F(VideoPlayerTest, UnplayableSourcesRaiseTheErrorEvent) {
    const std::string garbage = folder_->File("garbage.mp4");
    {
        std::ofstream out(garbage, std::ios::binary);
        // A fixed arithmetic pattern, so the bytes are the same on every run. The largest product
        // is about 39.6 million and fits an int.
        for (int i = 0; i < 5000; ++i) out.put(static_cast<char>((i * 7919) & 0xff));
    }
    const std::string headerOnly = folder_->File("header-only.mp4");
    {
        std::ifstream in(programClip_, std::ios::binary);
        std::ofstream out(headerOnly, std::ios::binary);
        // The first 64 bytes of a real clip make a file that begins properly but has no pictures.
        // Both streams close at the end of this block, before the player opens the copy.
        std::vector<char> start(64);
        in.read(start.data(), static_cast<std::streamsize>(start.size()));
        out.write(start.data(), static_cast<std::streamsize>(start.size()));
    }
    // Keeps the messages of the expected failures out of the test output. The loop contains no
    // fatal checks, so it cannot return early and leave the console off.
    Log::SetConsoleEnabled(false);
    // The sources cover unreadable content, a cut file, a missing file, two network URLs on the
    // local machine, and an empty source.
    for (const std::string& source : {garbage, headerOnly, folder_->File("missing.mp4"), std::string("http://127.0.0.1/a.mp4"),
                                      std::string("ftp://127.0.0.1/a.mp4"), std::string()}) {
        SCOPED_TRACE(source);
        VideoPlayer player;
        int errors = 0;
        player.errorReceived.Subscribe([&errors](VideoPlayer&, const std::string& message) {
            ++errors;
            EXPECT_FALSE(message.empty());
        });
        player.SetUrl(source);
        player.Play();
        player.Update(kStep);
        // Exactly one event: Play reports the failure, and the Update after it must not report it
        // again.
        EXPECT_EQ(errors, 1);
        EXPECT_FALSE(player.IsPrepared());
        EXPECT_FALSE(player.IsPlaying());
        EXPECT_EQ(player.Frame(), -1);
    }
    Log::SetConsoleEnabled(true);
}

// A FIFO would block the open for ever (a writer may never come), so only a regular file is opened.
TEST(VideoDecoderTest, AFifoIsRefusedInsteadOfWaitedFor) {
    test::TempFolder folder;
    const std::string fifo = folder.File("scan.mp4");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string error;
    // The open runs inside the guard, which tells whether it came back while nobody was writing to
    // the FIFO.
    EXPECT_TRUE(testing_support::FinishesWithoutAWriter(fifo, [&] { error = VideoDecoder::Open(fifo, "").error(); }));
    // The message must give both the reason and the path, so that a reader of the log can find the
    // file.
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    EXPECT_NE(error.find(fifo), std::string::npos) << error;
}

TEST_F(VideoPlayerTest, ATruncatedFileEndsWhereItsPicturesEnd) {
    const std::string truncated = folder_->File("truncated.mp4");
    const auto size = std::filesystem::file_size(encoderClip_);
    std::filesystem::copy_file(encoderClip_, truncated);
    // The cut is made on a copy because the other tests share the whole clip. Half of the file
    // must still open and give some pictures for the checks below to hold.
    std::filesystem::resize_file(truncated, size / 2);
    int ends = 0;
    player_.loopPointReached.Subscribe([&ends](VideoPlayer&) { ++ends; });
    player_.SetUrl(truncated);
    player_.Play();
    // The limit of 120 steps, twice the full clip, keeps the test finite if playback never ends.
    for (int step = 0; step < 2 * kEncoderFrames && player_.IsPlaying(); ++step) {
        player_.Update(kStep);
        if (player_.Frame() >= 0) {
            ASSERT_EQ(ShownNumber(), player_.Frame());
        }
    }
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(player_.IsPlaying());
    EXPECT_GT(player_.Frame(), 0);
    // The end must come before frame 59, the last one of the whole clip.
    EXPECT_LT(player_.Frame(), kEncoderFrames - 1);
    // After the early end the count is what could really be shown: if playback stops on frame 20,
    // the count is 21.
    EXPECT_EQ(player_.FrameCount(), static_cast<std::uint64_t>(player_.Frame() + 1));
}

TEST_F(VideoPlayerTest, RoutesTheEnabledTrackToItsAudioSource) {
    AudioSource first;
    AudioSource second;
    player_.SetUrl(programClip_);
    player_.Prepare();
    EXPECT_EQ(player_.AudioTrackCount(), 2);
    player_.SetAudioOutputMode(VideoAudioOutputMode::AudioSource);
    player_.SetControlledAudioTrackCount(2);
    // Track 0 has a target too but is disabled, so its source must stay silent. This shows that
    // enabling, not the target, decides what is heard.
    player_.EnableAudioTrack(0, false);
    player_.EnableAudioTrack(1, true);
    player_.SetTargetAudioSource(0, &first);
    player_.SetTargetAudioSource(1, &second);
    player_.Play();
    // Thirty steps of 1/30 second show one second of the 1.5-second clip.
    for (int step = 0; step < 30; ++step) player_.Update(kStep);
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_FALSE(first.IsPlaying());
    EXPECT_EQ(first.QueuedFrames(), 0u);
    // About a second of sound was decoded for the second of video shown.
    const double queuedSeconds =
        static_cast<double>(second.QueuedFrames()) / AudioOutput::Instance().SampleRate();
    // The lower bound lets decoding lag a little behind the pictures. The track itself lasts 1.5
    // seconds, so more than 1.6 would mean that sound was queued twice.
    EXPECT_GT(queuedSeconds, 0.8);
    EXPECT_LT(queuedSeconds, 1.6);
    // Pausing the video must pause the source as well, even though it still has sound queued.
    player_.Pause();
    EXPECT_FALSE(second.IsPlaying());
}

// The camera's own sizes, such as 540 wide, are no multiple of the scaler's blocks: the picture still comes
// out tight, every row of it (a sanitizer build sees any write past it).
TEST(VideoDecoderTest, APictureOfAnOddWidthIsConvertedWhole) {
    test::TempFolder folder;
    const std::string clip = folder.File("camera.mp4");
    bool ok = false;
    test::RunProgram("ffmpeg -y -loglevel error -f lavfi -i color=c=red:size=540x96:rate=30:duration=0.2 "
                     "-c:v libx264 -pix_fmt yuv420p " + test::Quoted(clip), ok);
    ASSERT_TRUE(ok) << "ffmpeg could not make the test clip";
    auto decoder = VideoDecoder::Open(clip, "");
    // The result holds either a decoder or an error, so this is checked before the decoder is
    // used.
    ASSERT_TRUE(decoder) << decoder.error();
    // The order matters: DecodeNext gets a picture, ConvertPicture turns it into RGBA, and Pixels
    // then holds the result.
    ASSERT_TRUE((*decoder)->DecodeNext());
    ASSERT_TRUE((*decoder)->ConvertPicture());
    const std::vector<std::uint8_t>& pixels = (*decoder)->Pixels();
    // 540 * 96 * 4 = 207360 bytes, which leaves no room for padding at the end of a row.
    ASSERT_EQ(pixels.size(), 540u * 96u * 4u);
    // The last pixel of the last row is the clip's red, as opaque as the first.
    EXPECT_GT(pixels[pixels.size() - 4], 200);
    // Counted from the end, the last four bytes are red, green, blue and alpha. The colour bounds
    // are loose because the clip was stored as compressed YUV, but alpha must be exactly 255.
    EXPECT_LT(pixels[pixels.size() - 2], 60);
    EXPECT_EQ(pixels[pixels.size() - 1], 255);
}

// A picture that has no conversion is an error of the player, not a picture that never changes.
TEST(VideoPlayerErrorTest, APictureFormatWithoutAConversionIsReported) {
    test::TempFolder folder;
    const std::string clip = folder.File("camera.nut");
    ASSERT_TRUE(test::MakeUnconvertibleClip(clip)) << "ffmpeg could not make the clip";
    VideoPlayer player;
    std::string error;
    player.errorReceived.Subscribe([&error](VideoPlayer&, const std::string& message) { error = message; });
    player.SetUrl(clip);
    player.Play();
    // Opening the clip succeeds, because the missing conversion shows up only when a picture has
    // to be converted. The error is therefore expected from Update, not from Play.
    ASSERT_TRUE(player.IsPlaying()) << error;
    // The console is off just for the call that is expected to fail.
    Log::SetConsoleEnabled(false);
    player.Update(kStep);
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(error, "pictures in the format uyyvyy411 cannot be converted");
    EXPECT_FALSE(player.IsPlaying());
    // A version of 0 shows that no picture was ever handed out.
    EXPECT_EQ(player.FrameVersion(), 0u);
}

}  // namespace
}  // namespace engine
