// The app's live mode as a person uses it: the on-premises view in a window, a pose recording or an AI output
// text chosen through the file dialog and played on the characters.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

#include <cstdlib>

#include <glm/gtc/type_precision.hpp>
#include <nlohmann/json.hpp>

#include "engine/anim/Animation.h"
#include "engine/import/AssetLoader.h"
#include "engine/os/ProcessLauncher.h"
#include "engine/render/Image.h"
#include "engine/runtime/Runtime.h"
#include "motion/live/OnPremEmulator.h"
#include "motion/retarget/RuntimeRigImporter.h"
#include "tests/engine/render/XScreenshot.h"
#include "tests/programs/ViewerProcess.h"
#include "tests/programs/VirtualDisplay.h"
#include "tests/programs/XdoWindow.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using program_test::ViewerProcess;
using program_test::XdoWindow;

const std::string kApp = std::string(QUORRIX_BINARY_DIR) + "/programs/quorrix-app";
const std::string kClip = std::string(QUORRIX_FIXTURES_DIR) + "/isaacgymenvs-cmu/01_01_cmu.fbx";

// The buttons' places on the 1280 x 720 window, in the top-left corner, and the speed test's panel in the
// top-right one.
constexpr int kLoadX = 134, kLoadY = 52;
constexpr int kSpeedX = 134, kSpeedY = 124;
constexpr int kLoopX = 134, kLoopY = 196;
constexpr int kTextX = 134, kTextY = 268;
constexpr int kShowRigX = 134, kShowRigY = 340;
constexpr int kPlaceRigX = 134, kPlaceRigY = 412;
constexpr int kCameraDemoX = 134, kCameraDemoY = 484;
constexpr int kPanelLeft = 836, kPanelTop = 24, kPanelRight = 1256, kPanelBottom = 174;

// Four seconds of a real clip (hops and turns) at 30 poses a second, sampled as a live engine delivers them.
nlohmann::json ClipRecording() {
    engine::Runtime runtime;
    engine::AssetLoader loader;
    const engine::ModelImporterOptions options = quorrix::RuntimeRigImporter::SkeletonImportOptions();
    engine::Result<engine::SceneObject*> scan = loader.LoadFromFile(kClip, "", &options);
    if (!scan) throw std::runtime_error(scan.error());
    const engine::AnimationClip& clip = *(*scan)->GetComponent<engine::Animation>()->states().front()->clip();
    const auto bones = quorrix::OnPremEmulator::ResolveBones((*scan)->transform(), quorrix::HumanoidRigData::Gen3Skeleton(),
                                                             "", true);
    nlohmann::json poses = nlohmann::json::array();
    for (int i = 0; i < 120; ++i) {
        clip.SampleAnimation((*scan)->transform(), 2.0f + static_cast<float>(i) / 30.0f);
        poses.push_back({{"pose", quorrix::OnPremEmulator::SampleVector(bones)}, {"timestamp", static_cast<float>(i) / 30.0f}});
    }
    return {{"poses", poses}};
}

// The window's pixels in a rectangle of it.
std::vector<std::uint8_t> Pixels(const XdoWindow& window, int left, int top, int right, int bottom) {
    const engine::Image shot = render_test::XScreenshot();
    std::vector<std::uint8_t> pixels;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const glm::u8vec4 p = shot.GetPixel(window.x() + x, window.y() + y);
            pixels.insert(pixels.end(), {p.r, p.g, p.b});
        }
    return pixels;
}

// The middle of the window, where the characters stand.
std::vector<std::uint8_t> Middle(const XdoWindow& window) {
    return Pixels(window, window.width() / 4, window.height() / 4, window.width() * 3 / 4, window.height() * 3 / 4);
}

// The buttons' face, the shared layer's accent.
constexpr glm::u8vec3 kAccent{46, 143, 242};

// How many pixels of the window's middle are near `colour`.
int CountNear(const std::vector<std::uint8_t>& pixels, glm::u8vec3 colour) {
    int count = 0;
    for (std::size_t i = 0; i + 2 < pixels.size(); i += 3) {
        bool near = true;
        for (int c = 0; c < 3; ++c) near = near && std::abs(int(pixels[i + c]) - int(colour[c])) <= 40;
        count += near ? 1 : 0;
    }
    return count;
}

class AppLiveModeTest : public ::testing::Test {
protected:
    void Start(const fs::path& answer) {
        const std::vector<std::string> environment = {"QUORRIX_DATA_DIR=" + (folder_.path() / "data").string(),
                                                      "HOME=" + folder_.path().string(),
                                                      "XDG_CONFIG_HOME=" + (folder_.path() / "config").string(),
                                                      "XDG_CACHE_HOME=" + (folder_.path() / "cache").string(),
                                                      "QUORRIX_FILE_DIALOG_ANSWER=" + answer.string()};
        app_ = std::make_unique<ViewerProcess>(
            std::vector<std::string>{"--live", "--deploy-target", "VisualizerStandaloneDesktopApp"},
            program_test::VirtualDisplay::Wrapper("1280x720x24"), environment, kApp);
        ASSERT_TRUE(app_->started());
        ASSERT_TRUE(display_.Adopt(*app_)) << app_->matched;
        window_ = XdoWindow::Find("quorrix-app");
        ASSERT_TRUE(window_) << "the app's window never showed";
    }
    // What `look` shows once it differs from `before` (`before` itself when it never does before the hang
    // guard's deadline).
    static std::vector<std::uint8_t> ChangedFrom(const std::function<std::vector<std::uint8_t>()>& look,
                                                 const std::vector<std::uint8_t>& before) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        std::vector<std::uint8_t> now = look();
        while (now == before && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            now = look();
        }
        return now;
    }
    std::vector<std::uint8_t> ChangedFrom(const std::vector<std::uint8_t>& before) const {
        return ChangedFrom([this] { return Middle(*window_); }, before);
    }

    // The rectangle's pixels once they satisfy `wanted` and have stood still for half a second; empty when
    // that never happens before the hang guard's deadline.
    std::vector<std::uint8_t> Resting(int left, int top, int right, int bottom,
                                      const std::function<bool(const std::vector<std::uint8_t>&)>& wanted) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        std::vector<std::uint8_t> last = Pixels(*window_, left, top, right, bottom);
        while (std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            std::vector<std::uint8_t> now = Pixels(*window_, left, top, right, bottom);
            if (now == last && wanted(now)) return now;
            last = std::move(now);
        }
        return {};
    }
    std::vector<std::uint8_t> RestingMiddle() const {
        return Resting(window_->width() / 4, window_->height() / 4, window_->width() * 3 / 4, window_->height() * 3 / 4,
                       [](const std::vector<std::uint8_t>&) { return true; });
    }

    // Clicks the button at (x, y) once it is drawn and at rest: a strip of its face above the label shows the
    // accent. Before that the window has not drawn its interface yet, or the fade that brings a scene in still
    // covers it.
    bool ClickButton(int x, int y) const {
        const std::vector<std::uint8_t> face = Resting(x - 60, y - 26, x + 60, y - 21, [](const std::vector<std::uint8_t>& p) {
            return CountNear(p, kAccent) * 3 == static_cast<int>(p.size());
        });
        if (face.empty()) {
            ADD_FAILURE() << "the button at " << x << ", " << y << " was never drawn at rest";
            return false;
        }
        return window_->Click(x, y);
    }

    // Waits for the window's middle to have more (or, with `present` false, no) pixels of `colour`.
    bool WaitForColour(glm::u8vec3 colour, bool present) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            const int count = CountNear(Middle(*window_), colour);
            if (present ? count > 40 : count == 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return false;
    }

    testing_support::TempFolder folder_;
    program_test::VirtualDisplay display_;
    std::unique_ptr<ViewerProcess> app_;
    std::optional<XdoWindow> window_;
};

TEST_F(AppLiveModeTest, AChosenRecordingMovesTheCharacters) {
    const fs::path recording = folder_.path() / "take.json";
    std::ofstream(recording) << ClipRecording().dump();
    Start(recording);
    ASSERT_TRUE(app_->WaitForLog("AI output reader has no text")) << "the on-premises setup never started its player";
    // The characters at rest, then turning as the poses arrive, and going on.
    const std::vector<std::uint8_t> rest = RestingMiddle();
    ASSERT_FALSE(rest.empty()) << "the characters never stood still";
    ASSERT_TRUE(ClickButton(kLoadX, kLoadY));
    const std::vector<std::uint8_t> turning = ChangedFrom(rest);
    EXPECT_NE(turning, rest) << "the characters never moved";
    EXPECT_NE(ChangedFrom(turning), turning) << "the characters stopped after their first pose";
    EXPECT_EQ(app_->Stop(), 0);
}

TEST_F(AppLiveModeTest, AnAIOutputTextMadeFromAClipPlaysOnTheCharacter) {
    const fs::path text = folder_.path() / "take.json";
    const auto made = engine::ProcessLauncher::Run(std::string(QUORRIX_BINARY_DIR) + "/programs/quorrix-ai-output",
                                                   {"--seconds", "3", kClip, text.string()}, folder_.path());
    ASSERT_TRUE(made) << made.error();
    ASSERT_TRUE(made->succeeded()) << made->outputTail;
    // Three seconds at the 120 frames a second of a Gen3 text, both ends included.
    ASSERT_NE(made->outputTail.find(": 361 frames"), std::string::npos) << made->outputTail;
    Start(text);
    ASSERT_TRUE(app_->WaitForLog("AI output reader has no text"));
    const std::vector<std::uint8_t> rest = RestingMiddle();
    ASSERT_FALSE(rest.empty()) << "the character never stood still";
    ASSERT_TRUE(ClickButton(kTextX, kTextY));
    ASSERT_TRUE(app_->WaitForLog("Playing the AI output text take: 361 frames"));
    const std::vector<std::uint8_t> playing = ChangedFrom(rest);
    EXPECT_NE(playing, rest) << "the character never moved";
    const std::vector<std::uint8_t> later = ChangedFrom(playing);
    EXPECT_NE(later, playing) << "the character stopped after its first pose";
    EXPECT_EQ(app_->Stop(), 0);
}

TEST_F(AppLiveModeTest, AnAIOutputTextWithoutFramesSaysSo) {
    const fs::path text = folder_.path() / "empty.json";
    std::ofstream(text) << "{}";
    Start(text);
    ASSERT_TRUE(app_->WaitForLog("AI output reader has no text"));
    ASSERT_TRUE(ClickButton(kTextX, kTextY));
    EXPECT_TRUE(app_->WaitForLog("The AI output text empty holds no frames to play"));
    EXPECT_EQ(app_->Stop(), 0);
}

TEST_F(AppLiveModeTest, TheSpeedTestShowsItsVerdictAfterMeasuring) {
    Start(folder_.path() / "unused.json");
    ASSERT_TRUE(app_->WaitForLog("AI output reader has no text"));
    const auto panel = [this] { return Pixels(*window_, kPanelLeft, kPanelTop, kPanelRight, kPanelBottom); };
    const auto other = [](const std::vector<std::uint8_t>& than) {
        return [than](const std::vector<std::uint8_t>& now) { return now != than; };
    };
    // The panel's corner holds the scene behind it until the button is pressed.
    const std::vector<std::uint8_t> empty =
        Resting(kPanelLeft, kPanelTop, kPanelRight, kPanelBottom, [](const std::vector<std::uint8_t>&) { return true; });
    ASSERT_FALSE(empty.empty()) << "the corner never stood still";
    ASSERT_TRUE(ClickButton(kSpeedX, kSpeedY));
    // First the waiting panel, then, five seconds on, the verdict in its place.
    const std::vector<std::uint8_t> waiting = Resting(kPanelLeft, kPanelTop, kPanelRight, kPanelBottom, other(empty));
    ASSERT_FALSE(waiting.empty()) << "no panel while measuring";
    EXPECT_NE(ChangedFrom(panel, waiting), waiting) << "the verdict never showed";
    EXPECT_NE(panel(), empty);
    EXPECT_EQ(app_->Stop(), 0);
}

TEST_F(AppLiveModeTest, LoopingBeforeAnyRecordingSaysWhatToDoFirst) {
    Start(folder_.path() / "unused.json");
    ASSERT_TRUE(app_->WaitForLog("AI output reader has no text"));
    ASSERT_TRUE(ClickButton(kLoopX, kLoopY));
    EXPECT_TRUE(app_->WaitForLog("Load a pose recording first"));
    EXPECT_EQ(app_->Stop(), 0);
}

TEST_F(AppLiveModeTest, TheRigsBonesShowAsLinesAndPlacedElementsFollowThem) {
    Start(folder_.path() / "unused.json");
    ASSERT_TRUE(app_->WaitForLog("AI output reader has no text"));
    const glm::u8vec3 magenta{255, 0, 255}, cyan{0, 255, 255};
    ASSERT_FALSE(RestingMiddle().empty()) << "the view never stood still";
    EXPECT_EQ(CountNear(Middle(*window_), magenta), 0) << "no rig lines before they are asked for";
    ASSERT_TRUE(ClickButton(kShowRigX, kShowRigY));
    EXPECT_TRUE(WaitForColour(magenta, true)) << "the rig's lines never showed";
    ASSERT_TRUE(ClickButton(kPlaceRigX, kPlaceRigY));
    EXPECT_TRUE(WaitForColour(cyan, true)) << "the placed elements never showed";
    // The debugger's own lines go; the placed elements stay.
    ASSERT_TRUE(ClickButton(kShowRigX, kShowRigY));
    EXPECT_TRUE(WaitForColour(magenta, false)) << "the rig's lines stayed after the second press";
    EXPECT_GT(CountNear(Middle(*window_), cyan), 40);
    EXPECT_EQ(app_->Stop(), 0);
}

// The camera demo's views at 1280 x 720: the camera large on the left (the pattern stands upright, turned to the
// landscape screen), the 3D view (square) small in the lower right of the views.
constexpr int kCameraLeft = 320, kCameraTop = 40, kCameraRight = 690, kCameraBottom = 440;
constexpr int kCharacterLeft = 712, kCharacterTop = 492, kCharacterRight = 908, kCharacterBottom = 700;

TEST_F(AppLiveModeTest, TheCameraDemoShowsTheCameraAndTheSimulatedEngineMovesTheCharacter) {
    Start(folder_.path() / "unused.json");
    ASSERT_TRUE(app_->WaitForLog("AI output reader has no text"));
    ASSERT_TRUE(ClickButton(kCameraDemoX, kCameraDemoY));
    ASSERT_TRUE(ClickButton(1280 / 2, 720 / 2)) << "Start live view";
    ASSERT_TRUE(app_->WaitForLog("The pose engine takes the camera's frames")) << app_->PendingLog();
    ASSERT_TRUE(app_->WaitForLog("AI output reader has no text")) << "the setup never loaded beside the camera";

    // The moving test pattern: a gradient of many colours, whose bar moves from one look to the next.
    const auto camera = [this] { return Pixels(*window_, kCameraLeft, kCameraTop, kCameraRight, kCameraBottom); };
    const auto colours = [](const std::vector<std::uint8_t>& pixels) {
        std::set<std::uint32_t> found;
        for (std::size_t i = 0; i + 2 < pixels.size(); i += 3) found.insert(pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]);
        return found.size();
    };
    std::vector<std::uint8_t> cameraBefore = camera();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (colours(cameraBefore) <= 1000 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        cameraBefore = camera();
    }
    EXPECT_GT(colours(cameraBefore), 1000u) << "no gradient of the pattern in the camera's place";
    const auto character = [this] {
        return Pixels(*window_, kCharacterLeft, kCharacterTop, kCharacterRight, kCharacterBottom);
    };
    const std::vector<std::uint8_t> poseBefore = character();
    EXPECT_NE(ChangedFrom(camera, cameraBefore), cameraBefore) << "the camera image stood still";
    EXPECT_NE(ChangedFrom(character, poseBefore), poseBefore) << "the character stood still";
    EXPECT_EQ(app_->Stop(), 0);
}

class RefusedAnswers : public AppLiveModeTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RefusedAnswers, ShowWhyAndLeaveTheScreenUsable) {
    const fs::path answer = folder_.path() / GetParam();
    if (std::string(GetParam()) == "folder.json") fs::create_directories(answer);
    else std::ofstream(answer) << ClipRecording().dump().substr(0, 400);
    Start(answer);
    ASSERT_TRUE(app_->WaitForLog("AI output reader has no text"));
    ASSERT_TRUE(ClickButton(kLoadX, kLoadY));
    ASSERT_TRUE(app_->WaitForLog("The pose recording cannot be played")) << answer;
    EXPECT_NE(app_->matched.find(answer.string()), std::string::npos) << app_->matched;
    EXPECT_EQ(app_->Stop(), 0);
}

// A folder where a file was expected, and a recording cut off half-way.
INSTANTIATE_TEST_SUITE_P(Answers, RefusedAnswers, ::testing::Values("folder.json", "cut.json"),
                         [](const testing::TestParamInfo<const char*>& param) { return std::string(param.param[0] == 'f' ? "Folder" : "CutOff"); });

}  // namespace
