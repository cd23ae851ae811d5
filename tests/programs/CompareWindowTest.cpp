/*
 * Drives the comparison program as a user would: it runs on a virtual display, receives keys,
 * clicks and drags, and is judged by the pixels of screenshots. The fixture lays out a folder of
 * two takes, Open starts the program on it and finds its window, and Start also waits until the
 * characters move. Whole areas are compared through PixelsNow, while ColumnRuns and WhitePixels
 * turn a screenshot into counts. The program draws in its own time, so the effect of an input is
 * polled for with WaitUntil instead of being looked at once.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/Image.h"
#include "tests/engine/render/XScreenshot.h"
#include "tests/programs/ViewerProcess.h"
#include "tests/programs/VirtualDisplay.h"
#include "tests/programs/XdoWindow.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XdoTool.h"

namespace {

namespace fs = std::filesystem;
using program_test::ViewerProcess;
using program_test::XdoWindow;

const std::string kCompare = std::string(QUORRIX_BINARY_DIR) + "/programs/quorrix-compare";
const fs::path kFixtures = QUORRIX_FIXTURES_DIR;

// Window pixels from the top left; the program's window is the 1280 x 720 screen.
struct Area {
    int x, y, width, height;
};
// Where the characters stand, below their labels and clear of the switches at the bottom left.
constexpr Area kCharacters{280, 290, 1000, 430};
// The labels' height above the characters.
constexpr Area kLabels{280, 200, 1000, 90};
// The take's number between the step buttons.
constexpr Area kTakeNumber{90, 416, 110, 44};

// Row by row, three bytes a pixel without alpha, so two results can be compared with ==. The area
// is cut at the right and bottom edges of the screenshot; kTakeNumber lies fully inside and gives
// 110 * 44 * 3 = 14520 bytes.
std::vector<std::uint8_t> Pixels(const engine::Image& shot, const Area& area) {
    std::vector<std::uint8_t> pixels;
    for (int y = area.y; y < std::min(area.y + area.height, shot.height); ++y)
        for (int x = area.x; x < std::min(area.x + area.width, shot.width); ++x) {
            const glm::u8vec4 p = shot.GetPixel(x, y);
            pixels.insert(pixels.end(), {p.r, p.g, p.b});
        }
    return pixels;
}

std::vector<std::uint8_t> PixelsNow(const Area& area) {
    return Pixels(render_test::XScreenshot(), area);
}

// Screenshots until the condition holds; the deadline only guards against a hang.
bool WaitUntil(const std::function<bool()>& condition) {
    // The steady clock keeps the deadline in place when the system time is changed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        // The condition's own time counts too: with Moving, which sleeps 300 ms, a round takes at
        // least half a second.
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
}

// One changed channel of one pixel is enough to count as movement, so "not moving" means two
// identical screenshots 300 ms apart.
bool Moving(const Area& area) {
    const auto before = PixelsNow(area);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return PixelsNow(area) != before;
}

using PixelTest = bool (*)(const glm::ivec4&);

// The lead of 50 over red keeps white and grey out, the floor of 90 the dark pixels: (60, 80, 150)
// passes, (20, 20, 80) has the lead but is too dark.
bool Blue(const glm::ivec4& p) { return p.b > p.r + 50 && p.b > 90; }
// Blue with the two channels swapped, so no pixel can be both.
bool Orange(const glm::ivec4& p) { return p.r > p.b + 50 && p.r > 90; }
// The skeleton overlays' bones.
bool Green(const glm::ivec4& p) { return p.g > 200 && p.r < 120 && p.b < 150; }

// Columns of the area holding the colour, as runs of columns apart from each other: one run per character
// that stands on its own.
int ColumnRuns(const engine::Image& shot, const Area& area, PixelTest colour) {
    // The area is not cut to the screenshot here, so it has to lie inside it; kCharacters ends
    // exactly at 280 + 1000 = 1280 and 290 + 430 = 720.
    int runs = 0;
    bool inRun = false;
    int gap = 0;
    for (int x = area.x; x < area.x + area.width; ++x) {
        int found = 0;
        for (int y = area.y; y < area.y + area.height; ++y) found += colour(glm::ivec4(shot.GetPixel(x, y)));
        // A column with only one or two matching pixels counts as empty, so specks open no run.
        if (found >= 3) {
            if (!inRun) ++runs;
            inRun = true;
            gap = 0;
        } else if (++gap > 8) {
            // Gaps of up to 8 columns are bridged, so a thin break does not split a character.
            // With colour up to column 340, going on at 346 continues the run, while going on at
            // 350 leaves 9 empty columns and starts a second one.
            inRun = false;
        }
    }
    return runs;
}

int WhitePixels(const engine::Image& shot, const Area& area) {
    int white = 0;
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x) {
            const glm::u8vec4 p = shot.GetPixel(x, y);
            white += p.r > 220 && p.g > 220 && p.b > 220;
        }
    return white;
}

// quorrix-compare in a window of its own virtual display, on a folder of two takes made of the fixtures'
// CMU clips: FBX clips as the input and the BVH as the reconstruction.
class CompareWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder_.path() / "input");
        fs::create_directories(folder_.path() / "reconstructed");
        const auto take = [&](const std::string& name, const char* input) {
            // Links leave the fixtures untouched: a test may remove one and put another clip in
            // its place.
            fs::create_symlink(kFixtures / "isaacgymenvs-cmu" / input, folder_.path() / "input" / (name + ".fbx"));
            // Both takes share this one reconstruction; they differ in their name and their input
            // clip.
            fs::create_symlink(kFixtures / "assimp-bvh/01_01.bvh", folder_.path() / "reconstructed" / (name + ".bvh"));
        };
        // The second take's input is another CMU clip on the same skeleton, its top node named after it.
        take("01_01", "01_01_cmu.fbx");
        take("49_08", "49_08_cmu.fbx");
    }

    void Start(std::vector<std::string> extra = {}) {
        Open(std::move(extra));
        // A failed ASSERT in Open leaves only Open. Without this check Start would go on and use
        // window_ while it is empty.
        if (::testing::Test::HasFatalFailure()) return;
        ASSERT_TRUE(WaitUntil([] { return Moving(kCharacters); })) << "the characters never moved";
        // Keys go to the window under the pointer.
        ASSERT_TRUE(testing_support::XdoTool::MoveTo({window_->x() + 700, window_->y() + 650}));
    }

    void Open(std::vector<std::string> extra) {
        std::vector<std::string> args = {folder_.path().string()};
        args.insert(args.end(), extra.begin(), extra.end());
        // HOME and the data folder lie in the test's own temporary folder, so nothing a run stores
        // there reaches the next test.
        program_ = std::make_unique<ViewerProcess>(
            std::move(args), program_test::VirtualDisplay::Wrapper("1280x720x24"),
            std::vector<std::string>{"HOME=" + folder_.path().string(),
                                     "QUORRIX_DATA_DIR=" + (folder_.path() / "data").string()},
            kCompare);
        ASSERT_TRUE(program_->started());
        ASSERT_TRUE(display_.Adopt(*program_)) << program_->matched;
        window_ = XdoWindow::Find("quorrix-compare");
        ASSERT_TRUE(window_) << "the tool's window never showed";
    }

    void TearDown() override {
        // There is no program when the test failed before Open created it. Otherwise each test
        // also demands a clean exit.
        if (program_) {
            EXPECT_EQ(program_->Stop(), 0);
        }
    }

    // Members are destroyed from the last to the first, so the folder outlives the program that
    // reads from it.
    testing_support::TempFolder folder_;
    program_test::VirtualDisplay display_;
    std::unique_ptr<ViewerProcess> program_;
    std::optional<XdoWindow> window_;
};

TEST_F(CompareWindowTest, FourCharactersPlaySpacePausesAndTheArrowsStepThroughTheTakes) {
    Start();
    // One screenshot serves the three checks, so they all judge the same moment.
    const engine::Image shot = render_test::XScreenshot();
    EXPECT_EQ(ColumnRuns(shot, kCharacters, Blue), 2) << "two input characters";
    EXPECT_EQ(ColumnRuns(shot, kCharacters, Orange), 2) << "two reconstructed characters";
    EXPECT_GT(WhitePixels(shot, kLabels), 200) << "the labels' letters";

    ASSERT_TRUE(window_->Key("space"));
    ASSERT_TRUE(WaitUntil([] { return !Moving(kCharacters); })) << "space did not pause";
    const auto paused = PixelsNow(kCharacters);
    // Moving compared only 300 ms; a full second also catches a slow drift.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(PixelsNow(kCharacters), paused) << "a paused character moved";
    ASSERT_TRUE(window_->Key("space"));
    EXPECT_TRUE(WaitUntil([] { return Moving(kCharacters); })) << "space did not resume";

    // The number is never read, only compared as a picture. With two takes the steps go from the
    // first to the second, wrap to the first, and Left wraps back to the second.
    const auto firstTake = PixelsNow(kTakeNumber);
    ASSERT_TRUE(window_->Key("Right"));
    ASSERT_TRUE(WaitUntil([&] { return PixelsNow(kTakeNumber) != firstTake; })) << "right arrow kept the take";
    const auto secondTake = PixelsNow(kTakeNumber);
    ASSERT_TRUE(window_->Key("Right"));
    EXPECT_TRUE(WaitUntil([&] { return PixelsNow(kTakeNumber) == firstTake; })) << "right arrow did not wrap";
    ASSERT_TRUE(window_->Key("Left"));
    EXPECT_TRUE(WaitUntil([&] { return PixelsNow(kTakeNumber) == secondTake; })) << "left arrow did not wrap";

    // A step resumes paused characters.
    ASSERT_TRUE(window_->Key("space"));
    // The pause has to be seen first, or movement after the step would prove nothing.
    ASSERT_TRUE(WaitUntil([] { return !Moving(kCharacters); }));
    ASSERT_TRUE(window_->Key("Right"));
    EXPECT_TRUE(WaitUntil([] { return Moving(kCharacters); })) << "the step left the characters paused";
}

TEST_F(CompareWindowTest, ASwitchHidesItsCharacterAndADragOrbitsThePausedView) {
    Start();
    const auto blueColumns = [] { return ColumnRuns(render_test::XScreenshot(), kCharacters, Blue); };
    // The switch "Input" at the bottom left: the travelling input character.
    ASSERT_TRUE(window_->Click(145, 496));
    EXPECT_TRUE(WaitUntil([&] { return blueColumns() == 1; })) << "the input character stayed";
    ASSERT_TRUE(window_->Click(145, 496));
    EXPECT_TRUE(WaitUntil([&] { return blueColumns() == 2; })) << "the input character did not come back";

    ASSERT_TRUE(testing_support::XdoTool::MoveTo({window_->x() + 700, window_->y() + 650}));
    ASSERT_TRUE(window_->Key("space"));
    // Playing characters would change the pixels without any drag, so the picture has to stand
    // still before it is kept for comparison.
    ASSERT_TRUE(WaitUntil([] { return !Moving(kCharacters); }));
    const auto still = PixelsNow(kCharacters);
    ASSERT_TRUE(testing_support::XdoTool::Drag({window_->x() + 600, window_->y() + 600},
                                               {window_->x() + 900, window_->y() + 600}, 20));
    EXPECT_TRUE(WaitUntil([&] { return PixelsNow(kCharacters) != still; })) << "the drag did not turn the view";
}

TEST_F(CompareWindowTest, EachCharacterShowsItsSkeletonUntilTheSkeletonsSwitchHidesThem) {
    Start();
    const auto skeletons = [] { return ColumnRuns(render_test::XScreenshot(), kCharacters, Green); };
    EXPECT_EQ(skeletons(), 4) << "one skeleton over each character";
    // The switch "Skeletons", below the four characters' switches.
    ASSERT_TRUE(window_->Click(145, 680));
    EXPECT_TRUE(WaitUntil([&] { return skeletons() == 0; })) << "the skeletons stayed";
    ASSERT_TRUE(window_->Click(145, 680));
    EXPECT_TRUE(WaitUntil([&] { return skeletons() == 4; })) << "the skeletons did not come back";
    // A hidden character takes its skeleton with it.
    ASSERT_TRUE(window_->Click(145, 496));
    EXPECT_TRUE(WaitUntil([&] { return skeletons() == 3; })) << "the hidden input character's skeleton stayed";
}

TEST_F(CompareWindowTest, AFirstTakeThatIsNoHumanSaysSoInTheWindow) {
    // The old link has to go first, as create_symlink fails on a name that exists.
    fs::remove(folder_.path() / "input/01_01.fbx");
    fs::create_symlink(kFixtures / "ufbx/maya_game_sausage_7500_ascii_combined.fbx",
                       folder_.path() / "input/01_01.fbx");
    // Open instead of Start, which would wait for movement that never comes.
    Open({});
    ASSERT_TRUE(program_->WaitForLog("The first take cannot be played")) << program_->matched;
    EXPECT_NE(program_->matched.find("no humanoid skeleton"), std::string::npos) << program_->matched;
    // The reason on its plate in the middle of the window, and no one standing.
    ASSERT_TRUE(WaitUntil([] { return WhitePixels(render_test::XScreenshot(), {140, 300, 1000, 120}) > 300; }));
    const engine::Image shot = render_test::XScreenshot();
    // The zeros count only because the plate was seen before: a window that had drawn nothing yet
    // would pass them as well.
    EXPECT_EQ(ColumnRuns(shot, kCharacters, Blue), 0);
    EXPECT_EQ(ColumnRuns(shot, kCharacters, Orange), 0);
}

TEST_F(CompareWindowTest, TheInvestorsBuildShowsTheCharactersWithoutLabels) {
    Start({"--deploy-target", "VisualizationToolStandaloneDesktopAppForInvestors"});
    // The characters show that the scene is drawn, so the exact zero below means absent labels and
    // not an empty window. The same area holds more than 200 white pixels without the option.
    const engine::Image shot = render_test::XScreenshot();
    EXPECT_EQ(ColumnRuns(shot, kCharacters, Blue), 2);
    EXPECT_EQ(ColumnRuns(shot, kCharacters, Orange), 2);
    EXPECT_EQ(WhitePixels(shot, kLabels), 0);
}

}  // namespace
