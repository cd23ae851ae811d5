/*
 * Tests a camera image that takes its pictures from a generated pattern or from a video file, so
 * that no hardware is needed. The clips are made on the spot with Mp4Encoder from numbered frames,
 * and the number read back from the pixels tells which frame the camera shows. Time moves only
 * through the seconds passed to Update, which makes frame delivery predictable. The later tests
 * cover cameras that cannot open, that disappear while playing, or whose pictures cannot be
 * converted.
 */
#include "engine/core/Log.h"
#include "engine/media/CameraImage.h"
#include "engine/media/Mp4Encoder.h"
#include "tests/engine/video/FramePattern.h"
#include "tests/engine/video/TempFolder.h"
#include "tests/engine/video/UnconvertibleClip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace engine {
namespace {

// The device list depends on the machine. Tests that check its exact content ask this first and
// skip that part when a V4L2 device is present.
bool HasRealCamera() {
    for (const CameraDevice& device : CameraDevice::List()) {
        if (device.kind == CameraKind::V4l2) return true;
    }
    return false;
}

// Pixels are four bytes each, stored row after row. At width 320 the pixel (12, 120) starts at
// (120 * 320 + 12) * 4 = 153648. The fourth byte is not looked at.
bool IsWhite(const CameraImage& image, int x, int y) {
    const std::uint8_t* pixel =
        &image.Pixels()[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width()) +
                         static_cast<std::size_t>(x)) * 4];
    return pixel[0] == 255 && pixel[1] == 255 && pixel[2] == 255;
}

TEST(CameraImageTest, WithoutDevicesTheListHoldsTheSyntheticCamera) {
    if (HasRealCamera()) GTEST_SKIP() << "this machine has a camera";
    const std::vector<CameraDevice> devices = CameraDevice::List();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].kind, CameraKind::Pattern);
    EXPECT_FALSE(devices[0].name.empty());
}

TEST(CameraImageTest, PatternCameraDeliversMovingFramesAtTheRequestedRate) {
    CameraDevice device;
    device.kind = CameraKind::Pattern;
    CameraImage image(device, 320, 240, 30);
    EXPECT_FALSE(image.IsPlaying());
    ASSERT_TRUE(image.Play());
    ASSERT_TRUE(image.IsPlaying());
    EXPECT_EQ(image.Width(), 320);
    EXPECT_EQ(image.Height(), 240);
    EXPECT_EQ(image.VideoRotationAngle(), 0);
    EXPECT_FALSE(image.VideoVerticallyMirrored());

    // The camera runs at 30 frames per second and is updated at 60. The first update delivers a
    // picture at once, the second falls between two pictures, and the third brings the next one.
    ASSERT_TRUE(image.Update(1.0 / 60.0));
    ASSERT_TRUE(image.DidUpdateThisFrame());
    EXPECT_EQ(image.Pixels().size(), 320u * 240u * 4u);
    // The white part covers x = 4 but not x = 12 in the first picture, and the other way round in
    // the second, which proves that the pattern moves.
    EXPECT_TRUE(IsWhite(image, 4, 120));
    EXPECT_FALSE(IsWhite(image, 12, 120));

    ASSERT_TRUE(image.Update(1.0 / 60.0));
    EXPECT_FALSE(image.DidUpdateThisFrame());
    ASSERT_TRUE(image.Update(1.0 / 60.0));
    ASSERT_TRUE(image.DidUpdateThisFrame());
    // The version counts delivered pictures, not updates: three updates have given two.
    EXPECT_EQ(image.FrameVersion(), 2u);
    EXPECT_TRUE(IsWhite(image, 12, 120));
    EXPECT_FALSE(IsWhite(image, 4, 120));

    image.Stop();
    EXPECT_FALSE(image.IsPlaying());
    EXPECT_FALSE(image.DidUpdateThisFrame());
}

TEST(CameraImageTest, PatternCameraWithoutARequestUsesADefaultSize) {
    CameraDevice device;
    device.kind = CameraKind::Pattern;
    // Zero for width, height and rate stands for no request.
    CameraImage image(device, 0, 0, 0);
    ASSERT_TRUE(image.Play());
    EXPECT_EQ(image.Width(), 640);
    EXPECT_EQ(image.Height(), 480);
}

// Ten numbered frames of 160 x 96; empty when the encoder failed.
std::string NumberedClip(const test::TempFolder& folder) {
    std::string clip;
    Mp4EncoderSettings settings;
    settings.width = 160;
    settings.height = 96;
    settings.folder = folder.Path();
    // The handler writes to a local by reference, so it has to run before the function returns.
    // Dispose sees to that: the path is read right after it. A failure turns into the empty string
    // that callers check for.
    Mp4Encoder encoder(settings, [&clip](const Result<std::string>& path) { clip = path.value_or(""); });
    for (int frame = 0; frame < 10; ++frame) encoder.CommitFrame(test::PatternFrame(160, 96, frame), frame / 30.0);
    encoder.Dispose();
    return clip;
}

// Describes the device by hand, so a test can open a clip without going through the device list or
// the shared synthetic video setting.
CameraDevice VideoCamera(const std::string& clip) {
    CameraDevice device;
    device.name = "Synthetic Camera (video)";
    device.kind = CameraKind::VideoFile;
    device.path = clip;
    return device;
}

TEST(CameraImageTest, VideoFileCameraPlaysTheFileInItsOwnSize) {
    test::TempFolder folder;
    const std::string clip = NumberedClip(folder);
    ASSERT_FALSE(clip.empty());
    CameraDevice::SetSyntheticVideo(clip);
    const std::vector<CameraDevice> devices = CameraDevice::List();
    // The setting is static and outlives the test. It is put back before the first assertion
    // below, because a failed ASSERT leaves the function at once.
    CameraDevice::SetSyntheticVideo("");
    if (!HasRealCamera()) {
        ASSERT_EQ(devices.size(), 2u);
        EXPECT_EQ(devices[0].kind, CameraKind::Pattern);
        EXPECT_EQ(devices[1].kind, CameraKind::VideoFile);
        EXPECT_EQ(devices[1].path, clip);
    }

    // The requested 1280 x 720 must give way to the clip's own 160 x 96.
    CameraImage image(VideoCamera(clip), 1280, 720, 30);
    const Status played = image.Play();
    ASSERT_TRUE(image.IsPlaying()) << played.error();
    EXPECT_EQ(image.Width(), 160);
    EXPECT_EQ(image.Height(), 96);
    // The clip has ten frames and each update lasts one frame, so updates 10 and 11 must show
    // frames 0 and 1 again.
    for (int frame = 0; frame < 12; ++frame) {
        ASSERT_TRUE(image.Update(1.0 / 30.0));
        ASSERT_TRUE(image.DidUpdateThisFrame());
        EXPECT_EQ(test::ReadFrameNumber(image.Pixels(), image.Width(), image.Height()), frame % 10) << "loops";
    }
}

TEST(CameraImageTest, CamerasThatCannotOpenReportAnError) {
    test::TempFolder folder;
    // The failures here are intended, so their log output is kept off the console until the end of
    // the test.
    Log::SetConsoleEnabled(false);
    for (CameraKind kind : {CameraKind::V4l2, CameraKind::VideoFile}) {
        CameraDevice device;
        device.kind = kind;
        device.path = folder.File("no-camera");
        CameraImage image(device, 640, 480, 30);
        const Status played = image.Play();
        EXPECT_FALSE(image.IsPlaying());
        EXPECT_FALSE(played.error().empty());
        EXPECT_TRUE(image.Update(1.0 / 30.0)) << "a camera that never played is not lost";
        EXPECT_FALSE(image.DidUpdateThisFrame());
    }
    Log::SetConsoleEnabled(true);
}

// One way to lose a camera: a name for test output, the action on the clip, and the error that
// must follow.
struct LostCamera {
    std::string what;
    // Done to the camera's file while it plays.
    std::function<void(const std::string& clip)> happening;
    // Compared with the whole error text, not searched for in it.
    std::string reason;
};

// GoogleTest finds this overload by its name and argument type and uses it to print the parameter;
// without it the output would be a dump of the object's bytes.
void PrintTo(const LostCamera& lost, std::ostream* out) { *out << lost.what; }

class CameraLossTest : public ::testing::TestWithParam<LostCamera> {};

// A camera that goes away fails one update with the reason, stops, and stays quiet afterwards.
TEST_P(CameraLossTest, ACameraThatGoesAwayWhilePlayingFailsOnceAndStops) {
    test::TempFolder folder;
    const std::string clip = NumberedClip(folder);
    ASSERT_FALSE(clip.empty());
    CameraImage image(VideoCamera(clip), 0, 0, 30);
    ASSERT_TRUE(image.Play());
    // One good picture comes first, so the loss happens during playback and not while opening.
    ASSERT_TRUE(image.Update(1.0 / 30.0));
    ASSERT_TRUE(image.DidUpdateThisFrame());

    GetParam().happening(clip);
    Log::SetConsoleEnabled(false);
    const Status lost = image.Update(1.0 / 30.0);
    Log::SetConsoleEnabled(true);
    EXPECT_FALSE(lost);
    EXPECT_EQ(lost.error(), GetParam().reason);
    EXPECT_FALSE(image.IsPlaying());
    EXPECT_FALSE(image.DidUpdateThisFrame());
    EXPECT_TRUE(image.Update(1.0 / 30.0)) << "a stopped camera reports its loss once";
}

// The second case leaves a file of 100 bytes in place, so checking only that the path exists would
// not notice the loss. The two reasons differ to tell the cases apart.
INSTANTIATE_TEST_SUITE_P(
    Happenings, CameraLossTest,
    ::testing::Values(
        LostCamera{"removed", [](const std::string& clip) { std::filesystem::remove(clip); }, "its video file is gone"},
        LostCamera{"cut short", [](const std::string& clip) { std::filesystem::resize_file(clip, 100); },
                   "its video file was cut short"}));

TEST(CameraImageTest, ACameraWhosePicturesCannotBeConvertedFailsAtItsFirstFrame) {
    test::TempFolder folder;
    const std::string clip = folder.File("camera.nut");
    ASSERT_TRUE(test::MakeUnconvertibleClip(clip)) << "ffmpeg could not make the clip";
    CameraImage image(VideoCamera(clip), 0, 0, 30);
    // Opening succeeds, as the clip itself can be read. The conversion is first needed when a
    // picture is delivered, so the error belongs to the first Update.
    ASSERT_TRUE(image.Play());
    Log::SetConsoleEnabled(false);
    const Status lost = image.Update(1.0 / 30.0);
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(lost.error(), "pictures in the format uyyvyy411 cannot be converted");
    EXPECT_FALSE(image.IsPlaying());
    EXPECT_FALSE(image.DidUpdateThisFrame());
}

}  // namespace
}  // namespace engine
