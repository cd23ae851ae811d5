/*
 * Generates the demo scan in a temporary folder, opens its video with the engine's player and
 * checks it against the constants of the motion it shows. The stream's own figures come first:
 * frame count, rate, length, size and no audio. Five frames are then sought and copied, and
 * neighbouring pictures are compared pixel by pixel.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/video/VideoPlayer.h"
#include "motion/demo/DemoMotion.h"
#include "motion/demo/DemoScan.h"
#include "tests/motion/demo/TempFolder.h"

namespace {

using quorrix::DemoMotion;

// Pixels that differ by more than a codec's error.
double ChangedShare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    std::size_t changed = 0;
    // One step is one four-byte pixel, and its fourth byte is left out of the sum: differences of
    // 40 + 30 + 30 count as changed, 30 + 30 + 30 do not. The length of a bounds the reads of b,
    // so both pictures need the same size.
    for (std::size_t i = 0; i + 3 < a.size(); i += 4)
        if (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 90) ++changed;
    return static_cast<double>(changed) / static_cast<double>(a.size() / 4);
}

TEST(DemoVideoTest, TheVideoShowsTheMotionForAsLongAsTheClip) {
    demo_test::TempFolder data;
    const auto files = quorrix::EnsureDemoScan(data.path());
    ASSERT_TRUE(files) << files.error();

    engine::VideoPlayer player;
    std::string playerError;
    player.errorReceived.Subscribe([&](engine::VideoPlayer&, const std::string& message) { playerError = message; });
    player.SetUrl(files->video.string());
    player.Prepare();
    ASSERT_TRUE(player.IsPrepared()) << playerError;
    EXPECT_EQ(player.FrameCount(), static_cast<std::uint64_t>(DemoMotion::kFrameCount));
    EXPECT_NEAR(player.FrameRate(), DemoMotion::kFrameRate, 1e-6);
    EXPECT_NEAR(player.Length(), DemoMotion::kLengthSeconds, 1.0 / DemoMotion::kFrameRate);
    EXPECT_EQ(player.Width(), 960);
    EXPECT_EQ(player.Height(), 540);
    EXPECT_EQ(player.AudioTrackCount(), 0);

    std::vector<std::vector<std::uint8_t>> pictures;
    for (std::int64_t frame : {0, 15, 105, 135, 195}) {
        player.SetFrame(frame);
        ASSERT_EQ(player.Frame(), frame);
        pictures.push_back(player.Pixels());
    }
    // A plain background with a figure on it: mostly one colour, yet some of every picture is drawn.
    for (std::size_t i = 1; i < pictures.size(); ++i) {
        const double changed = ChangedShare(pictures[i - 1], pictures[i]);
        // Of 960 x 540 = 518400 pixels, at least 1037 and at most 103679 must change between
        // neighbours.
        EXPECT_GT(changed, 0.002) << "picture " << i;
        EXPECT_LT(changed, 0.2) << "picture " << i;
    }
}

}  // namespace
