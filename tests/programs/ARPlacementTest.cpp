#include <gtest/gtest.h>

#include <glm/vec2.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <glm/common.hpp>
#include <nlohmann/json.hpp>

#include "engine/render/Image.h"
#include "tests/engine/render/XScreenshot.h"
#include "tests/engine/video/TempFolder.h"
#include "tests/programs/ScreenWait.h"
#include "tests/programs/StudioWindow.h"
#include "tests/support/XdoTool.h"
#include "tests/viewer/studio/StudioTestVideo.h"
#include "viewer/ar/PlaceOnPlaneARFoundation.h"

namespace {

using testing_support::XdoTool;

const std::string kScan = std::string(QUORRIX_FIXTURES_DIR) + "/isaacgymenvs-cmu/49_08_cmu.fbx";

// Points of the simulated floor in a 1280 x 720 window, clear of the 200-pixel bands at the top and bottom.
constexpr glm::ivec2 kPlaceAt{640, 470};
constexpr glm::ivec2 kDragTo{900, 440};

// Pixels that differ clearly between two shots in the square of `half` pixels around `at`.
int Changed(const engine::Image& a, const engine::Image& b, glm::ivec2 at, int half) {
    int changed = 0;
    for (int y = at.y - half; y < at.y + half; ++y)
        for (int x = at.x - half; x < at.x + half; ++x) {
            const glm::u8vec4 p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60;
        }
    return changed;
}

// The "(x, z)" at the end of a log line.
glm::vec2 GroundPoint(const std::string& line) {
    glm::vec2 point{0.0f};
    const std::size_t open = line.rfind('(');
    if (open == std::string::npos || std::sscanf(line.c_str() + open, "(%f, %f)", &point.x, &point.y) != 2)
        ADD_FAILURE() << "no ground point in: " << line;
    return point;
}

// Whether the view at `at` stands still and is no longer dark: the scene fades in from black as it comes up,
// and the fade holds clicks off.
bool FadedIn(glm::ivec2 at) {
    glm::ivec3 before(-100);
    return program_test::WaitForScreen([&](const engine::Image& shot) {
        const glm::u8vec4 p = shot.GetPixel(at.x, at.y);
        const glm::ivec3 now(p.r, p.g, p.b);
        const glm::ivec3 change = glm::abs(now - before);
        before = now;
        return std::min({now.r, now.g, now.b}) > 80 && std::max({change.r, change.g, change.b}) <= 3;
    });
}

// In the AR view a click on the detected floor places the characters there, and a drag moves them along it.
TEST(ARPlacementTest, AClickOnTheDetectedPlanePlacesTheCharactersAndADragMovesThem) {
    engine::test::TempFolder folder;
    const std::string video = folder.File("scan.mp4");
    ASSERT_TRUE(studio_test::MakeScanVideo(video)) << "ffmpeg could not make the test video";

    program_test::StudioWindow window;
    window.Start({1280, 720});
    if (HasFatalFailure()) return;
    program_test::ViewerProcess& viewer = window.viewer();
    viewer.Send("SwitchToVisualizerMessageToUnity",
                nlohmann::json({{"targetVisualizer", "AR"}, {"scanId", "49"}, {"aiversion", "3.0.0"},
                                {"animInputModelFile", kScan}, {"videoFile", video}})
                    .dump());
    ASSERT_TRUE(viewer.WaitForLog("Scene loaded: visualizer_ARView"));
    ASSERT_TRUE(viewer.WaitForLog(quorrix::PlaceOnPlaneARFoundation::kPlaneReadyLog)) << viewer.PendingLog();

    ASSERT_TRUE(FadedIn(kPlaceAt)) << "the view never came up";
    const engine::Image empty = render_test::XScreenshot();
    ASSERT_TRUE(XdoTool::Click(kPlaceAt));
    ASSERT_TRUE(viewer.WaitForLog("OnPlacedARContent()")) << viewer.PendingLog();
    ASSERT_TRUE(viewer.WaitForLog("AR content placed at")) << viewer.PendingLog();
    const glm::vec2 placedAt = GroundPoint(viewer.matched);
    const engine::Image placed = render_test::XScreenshot();
    EXPECT_GT(Changed(empty, placed, kPlaceAt + glm::ivec2(0, -60), 60), 400) << "no characters where the click was";

    ASSERT_TRUE(XdoTool::Drag(kPlaceAt, kDragTo, 12));
    ASSERT_TRUE(viewer.WaitForLog("hit for dragging")) << viewer.PendingLog();
    ASSERT_TRUE(viewer.WaitForLog("AR content moved to")) << viewer.PendingLog();
    const glm::vec2 movedTo = GroundPoint(viewer.matched);
    const engine::Image moved = render_test::XScreenshot();
    // The view looks down the floor's -z: a drag to the right is towards -x.
    EXPECT_LT(movedTo.x, placedAt.x - 1.0f) << viewer.matched;
    EXPECT_GT(Changed(placed, moved, kDragTo + glm::ivec2(0, -60), 40), 400) << "the characters did not arrive";
    EXPECT_GT(Changed(placed, moved, kPlaceAt + glm::ivec2(0, -60), 40), 400) << "the characters did not leave";
}

}  // namespace
