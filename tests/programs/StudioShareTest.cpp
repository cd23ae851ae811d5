#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/render/Image.h"
#include "tests/engine/video/TempFolder.h"
#include "tests/programs/ScreenWait.h"
#include "tests/programs/StudioWindow.h"
#include "tests/support/XdoTool.h"
#include "tests/viewer/share/RecordingProbe.h"
#include "tests/viewer/studio/StudioTestVideo.h"

namespace {

using testing_support::XdoTool;

const std::string kScan = std::string(QUORRIX_FIXTURES_DIR) + "/isaacgymenvs-cmu/49_08_cmu.fbx";

// The share button at the top right of a 1280 x 720 window, the first row of its view's buttons, and the
// view's own margin left of that row.
constexpr glm::ivec2 kShareButton{955, 46};
constexpr glm::ivec2 kVideoRow{862, 152};
constexpr glm::ivec2 kViewMargin{715, 152};
// The recording's own back button, at the top left while it records.
constexpr glm::ivec2 kCancelButton{30, 30};

// The interface's colours (scenes/parts/Widgets.h) as the screen shows them.
const glm::ivec3 kPanel{28, 31, 38};
const glm::ivec3 kQuiet{77, 82, 94};

// Screenshots until the pixel shows `colour` (or, with `shown` false, no longer does).
bool ShowsColour(glm::ivec2 at, glm::ivec3 colour, bool shown = true) {
    return program_test::WaitForScreen([&](const engine::Image& shot) {
        const glm::u8vec4 p = shot.GetPixel(at.x, at.y);
        const bool near = std::abs(p.r - colour.r) <= 8 && std::abs(p.g - colour.g) <= 8 && std::abs(p.b - colour.b) <= 8;
        return near == shown;
    });
}

// A click on the studio's share button records one run of the scan's video and hands the MP4 to the host.
TEST(StudioShareTest, TheShareButtonRecordsTheViewAndHandsTheVideoToTheHost) {
    engine::test::TempFolder folder;
    const std::string video = folder.File("scan.mp4");
    ASSERT_TRUE(studio_test::MakeScanVideo(video)) << "ffmpeg could not make the test video";
    const std::string recordings = folder.File("recordings");

    program_test::StudioWindow window;
    window.Start({1280, 720}, {"QUORRIX_SHARE_RECORDING_FOLDER=" + recordings});
    if (HasFatalFailure()) return;
    window.SwitchToStudio({{"targetVisualizer", "Studio"}, {"scanId", "49"}, {"aiversion", "3.0.0"},
                           {"animInputModelFile", kScan}, {"videoFile", video}});
    if (HasFatalFailure()) return;

    // The interface fades in after the content is placed: click once the buttons are drawn in full.
    ASSERT_TRUE(program_test::WakeInterface());
    ASSERT_TRUE(ShowsColour(kShareButton + glm::ivec2(-45, -16), kQuiet)) << "the share button never showed";
    ASSERT_TRUE(program_test::WakeInterface());
    ASSERT_TRUE(XdoTool::Click(kShareButton));
    ASSERT_TRUE(ShowsColour(kViewMargin, kPanel)) << "the share list never opened";
    ASSERT_TRUE(XdoTool::Click(kVideoRow));
    ASSERT_TRUE(window.viewer().WaitForLog("targeRenderTextureWidth:800,targeVideoHeight:600"));
    // The recording's Cancel ends it: nothing is shared and its file goes. Then a new one runs to its end.
    ASSERT_TRUE(XdoTool::Click(kCancelButton));
    ASSERT_TRUE(ShowsColour(kCancelButton, kQuiet, false)) << "the Cancel button stayed";
    ASSERT_TRUE(XdoTool::Click(kVideoRow));
    ASSERT_TRUE(window.viewer().WaitForLog("targeRenderTextureWidth:800,targeVideoHeight:600"));

    std::string path;
    // Other calls may come first; each read has its own deadline against a hang.
    for (int calls = 0; calls < 100 && path.empty(); ++calls) {
        const std::string line = window.viewer().NextCallLine();
        if (line.empty()) break;
        const nlohmann::json call = nlohmann::json::parse(line, nullptr, false);
        if (call.is_object() && call.value("call", "") == "shareFile") path = call["args"][0].get<std::string>();
    }
    ASSERT_FALSE(path.empty()) << "the host was never asked to share";
    EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(recordings));
    ASSERT_TRUE(window.viewer().WaitForLog("OnShare() : User shared recording!"));

    share_test::ExpectRecording(path, "800,600", studio_test::kScanSeconds);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(recordings)) files += entry.path().extension() == ".mp4";
    EXPECT_EQ(files, 1) << "the cancelled recording left its file";
}

}  // namespace
