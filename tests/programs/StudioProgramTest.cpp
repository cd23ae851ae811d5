#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <utility>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/Image.h"
#include "tests/engine/render/XScreenshot.h"
#include "tests/engine/video/TempFolder.h"
#include "tests/programs/StudioWindow.h"
#include "tests/viewer/studio/StudioTestVideo.h"

namespace {

const std::string kScan = std::string(QUORRIX_FIXTURES_DIR) + "/isaacgymenvs-cmu/49_08_cmu.fbx";

// Hue bands (degrees) of what the shots are judged by: entry 35's three characters, entry 24's one, and the
// test video, which is tinted yellow, a hue no character has.
enum Band { kNone, kRolf, kSina, kTill, kElke, kVideo, kBandCount };
constexpr std::array<float, kBandCount> kHues = {0.0f, 150.0f, 15.0f, 236.0f, 298.0f, 60.0f};

struct Shot {
    engine::Image image;
    std::vector<std::uint8_t> band;
    std::array<int, kBandCount> counts{};

    bool IsCharacter(std::size_t i) const { return band[i] >= kRolf && band[i] <= kElke; }
};

Shot Classify(engine::Image image) {
    Shot shot;
    shot.band.assign(image.pixels.size() / 4, kNone);
    for (std::size_t i = 0; i < shot.band.size(); ++i) {
        const float r = image.pixels[4 * i] / 255.0f, g = image.pixels[4 * i + 1] / 255.0f,
                    b = image.pixels[4 * i + 2] / 255.0f;
        const float high = std::max(r, std::max(g, b)), low = std::min(r, std::min(g, b)), range = high - low;
        // Sky, floor and frame are greys of low saturation.
        if (high < 0.15f || range / high < 0.42f) continue;
        const float hue = high == r   ? 60.0f * std::fmod((g - b) / range + 6.0f, 6.0f)
                          : high == g ? 60.0f * ((b - r) / range + 2.0f)
                                      : 60.0f * ((r - g) / range + 4.0f);
        for (int band = kRolf; band < kBandCount; ++band) {
            if (std::abs(std::fmod(hue - kHues[band] + 540.0f, 360.0f) - 180.0f) < 12.0f) {
                shot.band[i] = static_cast<std::uint8_t>(band);
                ++shot.counts[band];
                break;
            }
        }
    }
    shot.image = std::move(image);
    return shot;
}

// Of the pixels that show a character in either shot, the share that shows one in only one of them.
float CharacterChange(const Shot& a, const Shot& b) {
    int either = 0, differ = 0;
    for (std::size_t i = 0; i < a.band.size(); ++i) {
        either += a.IsCharacter(i) || b.IsCharacter(i);
        differ += a.IsCharacter(i) != b.IsCharacter(i);
    }
    return either == 0 ? 0.0f : static_cast<float>(differ) / static_cast<float>(either);
}

// Pixels showing the video in both shots whose brightness differs clearly.
int VideoChange(const Shot& a, const Shot& b) {
    int changed = 0;
    for (std::size_t i = 0; i < a.band.size(); ++i)
        if (a.band[i] == kVideo && b.band[i] == kVideo && std::abs(int(a.image.pixels[4 * i]) - int(b.image.pixels[4 * i])) > 40)
            ++changed;
    return changed;
}

// The viewer in a window of its own virtual display, the scripted host on its channel.
class StudioProgramTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<engine::test::TempFolder>();
        video_ = folder_->File("scan.mp4");
        videoMade_ = studio_test::MakeScanVideo(video_, "hue=s=0,colorchannelmixer=bb=0:bg=0:br=0");
    }
    static void TearDownTestSuite() { folder_.reset(); }

    // Starts the viewer and sends the switch to the studio with the scan at the AI version.
    void Open(const std::string& version) {
        ASSERT_TRUE(videoMade_) << "ffmpeg could not make the test video";
        window_.Start({1280, 720});
        if (HasFatalFailure()) return;
        window_.SwitchToStudio({{"targetVisualizer", "Studio"}, {"scanId", "49"}, {"aiversion", version},
                                {"animInputModelFile", kScan}, {"videoFile", video_}});
    }

    // Screenshots until one meets `wanted`; the deadline only guards against a hang.
    std::optional<Shot> ShotWhen(const std::function<bool(const Shot&)>& wanted) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            Shot shot = Classify(render_test::XScreenshot());
            if (!shot.band.empty() && wanted(shot)) return shot;
            lastCounts_ = shot.counts;
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
        return std::nullopt;
    }

    // The last shot that missed, by hue band, and the log since the last read: what a failure shows.
    std::string Seen() {
        std::string text = "pixels by band in the last shot:";
        for (int count : lastCounts_) text += " " + std::to_string(count);
        const std::string log = window_.viewer().PendingLog();
        return text + "\nthe viewer's log since:\n" + log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
    }

    static inline std::unique_ptr<engine::test::TempFolder> folder_;
    static inline std::string video_;
    static inline bool videoMade_ = false;
    program_test::StudioWindow window_;
    std::array<int, kBandCount> lastCounts_{};
};

constexpr int kSeen = 400;     // pixels of a hue that show the thing is on screen
constexpr int kAbsent = 40;    // at most this many: it is not

TEST_F(StudioProgramTest, AGen3ScanPosesEntry35InStepWithTheVideo) {
    Open("3.0.0");
    if (HasFatalFailure()) return;
    auto entry35Shown = [](const Shot& shot) {
        return shot.counts[kRolf] > kSeen && shot.counts[kSina] > kSeen && shot.counts[kTill] > kSeen &&
               shot.counts[kVideo] > kSeen;
    };
    const std::optional<Shot> first = ShotWhen(entry35Shown);
    ASSERT_TRUE(first) << "entry 35's three characters and the video screen never showed\n" << Seen();
    // A later moment: another video frame on the screen and another pose on the characters.
    const std::optional<Shot> second = ShotWhen([&](const Shot& shot) {
        return entry35Shown(shot) && CharacterChange(*first, shot) > 0.25f && VideoChange(*first, shot) > 200;
    });
    ASSERT_TRUE(second) << "the characters never took another pose with another video frame\n" << Seen();
    for (const Shot* shot : {&*first, &*second}) EXPECT_LT(shot->counts[kElke], kAbsent);
    EXPECT_EQ(window_.viewer().Stop(), 0);
}

TEST_F(StudioProgramTest, AGen2ScanShowsEntry24) {
    Open("2.6.8");
    if (HasFatalFailure()) return;
    const std::optional<Shot> shot =
        ShotWhen([](const Shot& s) { return s.counts[kElke] > kSeen && s.counts[kVideo] > kSeen; });
    ASSERT_TRUE(shot) << "entry 24's character and the video screen never showed\n" << Seen();
    EXPECT_LT(shot->counts[kRolf], kAbsent);
    EXPECT_LT(shot->counts[kSina], kAbsent);
    EXPECT_LT(shot->counts[kTill], kAbsent);
    EXPECT_EQ(window_.viewer().Stop(), 0);
}

}  // namespace
