#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include "common/ViewerSceneNames.h"
#include "engine/os/Screen.h"
#include "engine/render/Image.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/AppFolders.h"
#include "engine/ui/RectTransform.h"
#include "scenes/parts/InterfaceLayer.h"
#include "scenes/viewer/BuildOrder.h"
#include "tests/engine/render/XScreenshot.h"
#include "tests/engine/video/TempFolder.h"
#include "tests/programs/ScreenWait.h"
#include "tests/programs/StudioWindow.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FakeService.h"
#include "tests/support/XdoTool.h"
#include "tests/viewer/studio/StudioTestVideo.h"
#include "motion/demo/SamplePackage.h"
#include "motion/retarget/ModelsInfo.h"
#include "overlays/ModalCanvas.h"
#include "viewer/studio/JumpAnimation.h"
#include "viewer/studio/PlaybackController.h"

namespace {

using testing_support::StepFrames;
using testing_support::XdoTool;
using program_test::WakeInterface;

const std::string kScan = std::string(QUORRIX_FIXTURES_DIR) + "/isaacgymenvs-cmu/49_08_cmu.fbx";

// A rectangle in screen pixels from the top left.
struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    glm::ivec2 center() const { return {x + width / 2, y + height / 2}; }
    Box Inset(int by) const { return {x + by, y + by, width - 2 * by, height - 2 * by}; }
};

using Pixel = glm::ivec3;

Pixel At(const engine::Image& image, int x, int y) {
    const glm::u8vec4 p = image.GetPixel(x, y);
    return {p.r, p.g, p.b};
}

int Count(const engine::Image& image, const Box& box, const std::function<bool(Pixel)>& wanted) {
    int found = 0;
    for (int y = std::max(box.y, 0); y < std::min(box.y + box.height, image.height); ++y)
        for (int x = std::max(box.x, 0); x < std::min(box.x + box.width, image.width); ++x) found += wanted(At(image, x, y));
    return found;
}

bool White(Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; }

std::function<bool(Pixel)> Near(Pixel colour, int tolerance = 10) {
    return [colour, tolerance](Pixel p) {
        return std::abs(p.r - colour.r) <= tolerance && std::abs(p.g - colour.g) <= tolerance &&
               std::abs(p.b - colour.b) <= tolerance;
    };
}

// The interface's colours (scenes/parts/Widgets.h) as the screen shows them.
const Pixel kPanel{28, 31, 38};
const Pixel kAccent{46, 143, 242};
const Pixel kQuiet{77, 82, 94};

// Pixels that differ clearly between two shots inside `box`.
int Changed(const engine::Image& a, const engine::Image& b, const Box& box) {
    int changed = 0;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x) {
            const Pixel d = glm::abs(At(a, x, y) - At(b, x, y));
            changed += d.r > 12 || d.g > 12 || d.b > 12;
        }
    return changed;
}

// Screenshots until one meets `wanted`; the deadline only guards against a hang.
std::optional<engine::Image> ShotWhen(const std::function<bool(const engine::Image&)>& wanted) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        engine::Image shot = render_test::XScreenshot();
        if (!shot.empty() && wanted(shot)) return shot;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return std::nullopt;
}

// A shot in which `box` (the whole screen when none) has come to rest: two shots half a second apart are equal
// there. Empty when it never rests before the hang guard's deadline.
std::optional<engine::Image> ShotAtRest(std::optional<Box> box = std::nullopt) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    engine::Image previous = render_test::XScreenshot();
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        engine::Image shot = render_test::XScreenshot();
        if (!shot.empty() && Changed(previous, shot, box.value_or(Box{0, 0, shot.width, shot.height})) == 0) return shot;
        previous = std::move(shot);
    }
    return std::nullopt;
}

void Wait(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// A panel that is still sliding or fading in takes no clicks, and the video behind it keeps the whole screen
// from ever resting: the button is clicked once its own box has stood still.
bool ClickAtRest(const Box& button) { return ShotAtRest(button) && XdoTool::Click(button.center()); }

// `from`'s scan written to `to` without the keys of the Gen3 skeleton's finger nodes.
bool WriteScanWithoutFingerKeys(const std::string& from, const std::string& to) {
    Assimp::Importer importer;
    auto* scene = const_cast<aiScene*>(importer.ReadFile(from, 0));
    if (!scene || scene->mNumAnimations == 0) return false;
    const std::set<std::string> fingers = {"LeftFingerBase", "LeftHandIndex1", "LThumb",
                                           "RightFingerBase", "RightHandIndex1", "RThumb"};
    for (unsigned a = 0; a < scene->mNumAnimations; ++a) {
        aiAnimation& take = *scene->mAnimations[a];
        const double ticks = take.mTicksPerSecond > 0.0 ? take.mTicksPerSecond : 25.0;
        unsigned kept = 0;
        for (unsigned c = 0; c < take.mNumChannels; ++c) {
            aiNodeAnim* channel = take.mChannels[c];
            if (fingers.contains(channel->mNodeName.C_Str())) {
                delete channel;
                continue;
            }
            // The FBX exporter writes key times as seconds, whatever the rate says.
            for (unsigned k = 0; k < channel->mNumPositionKeys; ++k) channel->mPositionKeys[k].mTime /= ticks;
            for (unsigned k = 0; k < channel->mNumRotationKeys; ++k) channel->mRotationKeys[k].mTime /= ticks;
            for (unsigned k = 0; k < channel->mNumScalingKeys; ++k) channel->mScalingKeys[k].mTime /= ticks;
            take.mChannels[kept++] = channel;
        }
        if (kept == take.mNumChannels) return false;  // the scan had no finger keys to leave out
        take.mNumChannels = kept;
        take.mDuration /= ticks;
        take.mTicksPerSecond = 1.0;
    }
    return Assimp::Exporter().Export(scene, "fbxa", to) == aiReturn_SUCCESS;
}

// The studio in a real window, driven by X events; where its controls should be comes from the studio's own
// layout, built in this process at the same screen size.
class StudioInteractionTest : public testing_support::EngineTest {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<engine::test::TempFolder>();
        video_ = folder_->File("scan.mp4");
        videoMade_ = studio_test::MakeScanVideo(video_, "hue=s=0");
    }
    static void TearDownTestSuite() { folder_.reset(); }

    // `more` adds to the record the host sends; `environment` holds the viewer's settings.
    // `screen` is the virtual display's size when it differs from the window's.
    void Open(glm::ivec2 size, const std::string& scan = kScan, const nlohmann::json& more = nlohmann::json::object(),
              std::vector<std::string> environment = {}, std::optional<glm::ivec2> screen = std::nullopt) {
        ASSERT_TRUE(videoMade_) << "ffmpeg could not make the test video";
        LayOut(size);
        if (HasFatalFailure()) return;
        window_.Start(screen.value_or(size), std::move(environment));
        if (HasFatalFailure()) return;
        ASSERT_TRUE(XdoTool::PlaceWindow("quorrix-viewer", size));
        nlohmann::json record = {{"targetVisualizer", "Studio"}, {"scanId", "49"}, {"aiversion", "3.0.0"},
                                 {"animInputModelFile", scan}, {"videoFile", video_}};
        record.update(more);
        window_.SwitchToStudio(record);
    }

    // The screen rectangles of the studio's and the modal layer's elements, by name, with the camera
    // buttons' panel open.
    void LayOut(glm::ivec2 size) {
        // The viewer writes the sample model package on its first run, and its model menu shows it: so does
        // the menu laid out here.
        ASSERT_TRUE(quorrix::EnsureSamplePackage(engine::AppFolders::PersistentData()));
        engine::Screen::SetSize(size.x, size.y);
        static_cast<void>(quorrix::RegisterScenes());
        engine::SceneManager::LoadScene(quorrix::studioViewerSceneName);
        StepFrames(1);
        quorrix::BuildInterfaceLayer(*engine::SceneManager::GetActiveScene());
        // The bottom panel slides to its place for the orientation first, then the camera buttons rise above it.
        StepFrames(60);
        quorrix::JumpAnimation::instance()->ChangeCameraPanelVisibility();
        quorrix::PlaybackController::instance()->SetModelSelectionMenuVisible(true);
        StepFrames(60);
        for (const auto& object : engine::Lifecycle::Objects()) {
            const auto* rect = object->IsAlive() ? object->GetComponent<engine::RectTransform>() : nullptr;
            if (!rect) continue;
            std::string path = object->name();
            for (const engine::Transform* up = object->transform().parent(); up; up = up->parent())
                path = up->sceneObject().name() + "/" + path;
            const engine::Rect r = rect->ScreenRect();
            rects_[path] = Box{int(r.x + 0.5f), int(float(size.y) - r.y - r.height + 0.5f), int(r.width + 0.5f),
                                         int(r.height + 0.5f)};
        }
    }

    // The one element whose path ends with `path`.
    Box Rect(const std::string& path) const {
        std::optional<Box> found;
        int matches = 0;
        for (const auto& [key, box] : rects_)
            if (key == path || (key.size() > path.size() && key.ends_with("/" + path))) {
                found = box;
                ++matches;
            }
        EXPECT_EQ(matches, 1) << path;
        return found.value_or(Box{});
    }

    // Waits until the interface has faded in after the content was placed.
    std::optional<engine::Image> InterfaceShown() {
        return ShotWhen([this](const engine::Image& shot) { return Count(shot, Rect("PlayButton"), White) > 100; });
    }

    // The manual camera holds still: the camera buttons' panel opens and "Manual" is chosen.
    void ManualCamera() {
        ASSERT_TRUE(XdoTool::Click(Rect("ButtonCameraSettings").center()));
        Wait(0.8);
        ASSERT_TRUE(XdoTool::Click(Rect("ButtonManual").center()));
        ASSERT_TRUE(window_.viewer().WaitForLog("SetCameraMovementMode(),manual: True"));
        // The camera's reset move takes a second; the mode's hint shows for four.
        const auto hinted = [this](const engine::Image& shot) {
            return Count(shot, Rect("PanelManualCamModeInstructionMobile"), White) > 0;
        };
        ASSERT_TRUE(ShotWhen(hinted)) << "the manual camera's hint never showed";
        ASSERT_TRUE(ShotWhen([&](const engine::Image& shot) { return !hinted(shot); })) << "the hint never went";
    }

    // The interface is up at the end: the hint's wait may have let it fade, and a faded one lets clicks through.
    void OpenWithStillCamera(glm::ivec2 size) {
        Open(size);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(InterfaceShown());
        ManualCamera();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(WakeInterface());
        ASSERT_TRUE(InterfaceShown()) << "a mouse move did not bring the interface back";
    }

    // Above the bottom panel: the characters and the video.
    Box Scene(glm::ivec2 size) const { return {0, 90, size.x, Rect("PlayerControls").y - 90}; }
    // The same, right of the open model menu.
    Box BesideModelMenu(glm::ivec2 size) const {
        const Box panel = Rect("PanelModelSelectionMenu");
        const int left = panel.x + panel.width + 10;
        return {left, 90, size.x - left, Rect("PlayerControls").y - 90};
    }

    static inline std::unique_ptr<engine::test::TempFolder> folder_;
    static inline std::string video_;
    static inline bool videoMade_ = false;
    std::map<std::string, Box> rects_;
    program_test::StudioWindow window_;
};

class StudioLayoutTest : public StudioInteractionTest, public ::testing::WithParamInterface<glm::ivec2> {};

TEST_P(StudioLayoutTest, TheControlsAreDrawnWhereTheLayoutPutsThem) {
    Open(GetParam());
    if (HasFatalFailure()) return;
    const std::optional<engine::Image> shot = InterfaceShown();
    ASSERT_TRUE(shot) << "the play button never showed";
    EXPECT_EQ(Rect("BottomPanelMobile").width, GetParam().x);
    EXPECT_EQ(Rect("BottomPanelMobile").y + Rect("BottomPanelMobile").height, GetParam().y);
    const Box bar = Rect("PlayerControls");
    EXPECT_GT(Count(*shot, Rect("BackButton"), White), 80) << "back arrow";
    EXPECT_GT(Count(*shot, Rect("ButtonSwitchToAR").Inset(4), Near(kQuiet)), Rect("ButtonSwitchToAR").width * 20);
    EXPECT_GT(Count(*shot, Rect("ButtonSwitchToAR"), White), 30) << "its label";
    EXPECT_GT(Count(*shot, Rect("LabelTime"), White), 60) << "the time";
    const Box slider = Rect("VideoSlider");
    EXPECT_GT(Count(*shot, slider, [](Pixel p) { return Near(kAccent, 14)(p) || Near(kQuiet, 14)(p); }), slider.width * 8)
        << "the scrub track";
    EXPECT_GT(Count(*shot, Rect("ButtonCameraSettings").Inset(4), Near(kQuiet)), 1500);
    EXPECT_GT(Count(*shot, Rect("ButtonCameraSettings"), White), 30) << "the camera mode";
    // Nothing is drawn outside the controls along the bar's middle but the bar itself.
    const Box gap{Rect("LabelTime").x + Rect("LabelTime").width + 4, bar.y + 4, 6, bar.height - 8};
    EXPECT_EQ(Count(*shot, gap, [](Pixel p) { return p.r < 45 && p.g < 45 && p.b < 50; }), gap.width * gap.height);
    EXPECT_EQ(window_.viewer().Stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, StudioLayoutTest, ::testing::Values(glm::ivec2{1280, 720}, glm::ivec2{720, 1280}));

TEST_F(StudioInteractionTest, ThePauseButtonHoldsTheCharactersAndTheTimeAndResumesThem) {
    const glm::ivec2 size{1280, 720};
    OpenWithStillCamera(size);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(XdoTool::Click(Rect("PlayButton").center()));
    const std::optional<engine::Image> first = ShotAtRest(Scene(size));
    ASSERT_TRUE(first) << "the characters and the video never stood still after the pause click";
    Wait(1.0);
    EXPECT_EQ(Changed(*first, render_test::XScreenshot(), Scene(size)), 0) << "paused, the characters and the video hold";
    ASSERT_TRUE(WakeInterface());
    const std::optional<engine::Image> paused = InterfaceShown();
    ASSERT_TRUE(paused) << "a mouse move did not bring the interface back";
    Wait(1.0);
    const engine::Image second = render_test::XScreenshot();
    EXPECT_EQ(Changed(*paused, second, Rect("LabelTime")), 0) << "paused, the time holds";

    ASSERT_TRUE(WakeInterface());
    ASSERT_TRUE(ClickAtRest(Rect("PlayButton")));
    Wait(1.0);
    const engine::Image playing = render_test::XScreenshot();
    EXPECT_GT(Changed(second, playing, Scene(size)), 300) << "the characters and the video go on";
    EXPECT_GT(Changed(second, playing, Rect("LabelTime")), 20) << "the time goes on";
    EXPECT_EQ(window_.viewer().Stop(), 0);
}

TEST_F(StudioInteractionTest, HoldingTheSliderAt70PercentPosesThatFrameAndPlaybackResumesOnRelease) {
    const glm::ivec2 size{1280, 720};
    OpenWithStillCamera(size);
    if (HasFatalFailure()) return;
    const Box track = Rect("VideoSlider");
    const auto along = [&](float share) { return glm::ivec2(track.x + int(share * float(track.width)), track.center().y); };
    // The held frame of one slider place, with the filled share of the bar it shows.
    const auto hold = [&](float share, engine::Image& shot, float& filled) {
        ASSERT_TRUE(XdoTool::Press(along(0.05f), along(share)));
        const std::optional<engine::Image> held = ShotAtRest();
        ASSERT_TRUE(held) << "the held frame never stood still";
        shot = *held;
        const Box row{track.x, track.center().y, track.width, 1};
        filled = float(Count(shot, row, Near(kAccent, 14))) / float(track.width);
        ASSERT_TRUE(XdoTool::Release());
    };
    engine::Image at70, at30, again70;
    float filled70 = 0.0f, filled30 = 0.0f, filledAgain = 0.0f;
    hold(0.7f, at70, filled70);
    if (HasFatalFailure()) return;
    Wait(1.0);
    const engine::Image released = render_test::XScreenshot();
    EXPECT_GT(Changed(at70, released, Scene(size)), 300) << "playback goes on after the release";
    hold(0.3f, at30, filled30);
    hold(0.7f, again70, filledAgain);
    if (HasFatalFailure()) return;
    EXPECT_NEAR(filled70, 0.7f, 0.04f);
    EXPECT_NEAR(filled30, 0.3f, 0.04f);
    EXPECT_GT(Changed(at70, at30, Scene(size)), 300) << "another place, another pose";
    EXPECT_LT(Changed(at70, again70, Scene(size)), 50) << "the same place, the same pose and video frame";
    EXPECT_EQ(window_.viewer().Stop(), 0);
}

TEST_F(StudioInteractionTest, AMissingAnimationFileShowsTheErrorPanelWhichItsCloseButtonHides) {
    Open({1280, 720}, folder_->File("missing.fbx"));
    if (HasFatalFailure()) return;
    const Box panel = Rect("ModalCanvas/Message");
    const Box corner{panel.x + 6, panel.y + panel.height - 16, 30, 10};
    const Box stripe{panel.center().x - 100, panel.y, 200, 4};
    const auto shown = [&](const engine::Image& shot) {
        return Count(shot, corner, Near(kPanel, 8)) == corner.width * corner.height &&
               Count(shot, stripe, Near(kAccent, 14)) > 600;
    };
    const std::optional<engine::Image> shot = ShotWhen(shown);
    ASSERT_TRUE(shot) << "the message panel never showed where the layout puts it";
    EXPECT_GT(Count(*shot, Rect("Message/Content/Header"), White), 80) << "its header, \"Error\"";
    EXPECT_GT(Count(*shot, Rect("Message/Content/Description"), White), 200) << "its text";
    ASSERT_TRUE(ClickAtRest(Rect("Message/Content/ButtonClose"))) << "the message panel never came to rest";
    EXPECT_TRUE(ShotWhen([&](const engine::Image& s) { return Count(s, stripe, Near(kAccent, 14)) == 0 && !shown(s); }))
        << "the panel stayed after its close button was clicked";
    EXPECT_EQ(window_.viewer().Stop(), 0);
}

TEST_F(StudioInteractionTest, TheBackArrowAsksTheHostToHideTheView) {
    Open({1280, 720});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(InterfaceShown());
    // The click hides the window under it, which xdotool may then report as its own failure: the host's call
    // is what shows that the click arrived.
    static_cast<void>(XdoTool::Click(Rect("BackButton").center()));
    const std::string call = window_.viewer().NextCallLine();
    EXPECT_NE(call.find("\"hideUnityView\""), std::string::npos) << call;
    EXPECT_EQ(window_.viewer().Stop(), 0);
}

TEST_F(StudioInteractionTest, TheInterfaceFadesWhenIdleAndAMouseMoveBringsItBack) {
    Open({1280, 720});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(InterfaceShown());
    const auto hidden = [this](const engine::Image& s) {
        return Count(s, Rect("PlayButton"), White) == 0 && Count(s, Rect("ButtonSwitchToAR"), White) == 0;
    };
    ASSERT_TRUE(ShotWhen(hidden)) << "the interface never faded";
    ASSERT_TRUE(XdoTool::MoveTo({640, 300}));
    ASSERT_TRUE(XdoTool::MoveTo({660, 320}));
    const std::optional<engine::Image> back = InterfaceShown();
    ASSERT_TRUE(back) << "the interface did not come back";
    EXPECT_GT(Count(*back, Rect("ButtonSwitchToAR"), White), 30);
    EXPECT_EQ(window_.viewer().Stop(), 0);
}

// The middle of the white pixels in `box`, across.
std::optional<float> WhiteMiddle(const engine::Image& image, const Box& box) {
    long sum = 0, count = 0;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x)
            if (White(At(image, x, y))) {
                sum += x;
                ++count;
            }
    if (count == 0) return std::nullopt;
    return float(sum) / float(count);
}

TEST_F(StudioInteractionTest, AnotherCatalogueEntryFromTheModelMenuChangesTheCharactersAndTheRecord) {
    const glm::ivec2 size{1280, 720};
    OpenWithStillCamera(size);
    if (HasFatalFailure()) return;
    const auto* models = engine::FindObjectOfType<quorrix::ModelsInfo>();
    ASSERT_TRUE(models && models->modelItems.size() > 1);
    ASSERT_TRUE(XdoTool::Click(Rect("PlayButton").center()));
    ASSERT_TRUE(WakeInterface());
    ASSERT_TRUE(ClickAtRest(Rect("ButtonTriggerModelSelectionMenu")));
    const Box firstIcon = Rect("ModelSelectionItem0");
    ASSERT_TRUE(ShotWhen([&](const engine::Image& shot) { return Count(shot, firstIcon, White) > firstIcon.width * 4; }))
        << "the model menu never opened";
    const Box characters = BesideModelMenu(size);
    const std::optional<engine::Image> before = ShotAtRest(characters);
    ASSERT_TRUE(before);

    ASSERT_TRUE(WakeInterface());
    ASSERT_TRUE(ClickAtRest(Rect("ModelSelectionItem1")));
    EXPECT_TRUE(window_.viewer().WaitForLog("selectedMeshName:" + models->modelItems[1].meshName))
        << window_.viewer().matched;
    const std::optional<engine::Image> after = ShotAtRest(characters);
    ASSERT_TRUE(after);
    EXPECT_GT(Changed(*before, *after, characters), 300) << "other characters stand there";
    EXPECT_EQ(window_.viewer().Stop(), 0);
}

TEST_F(StudioInteractionTest, TurningTheWindowUprightSwitchesTheLayoutToPortrait) {
    const glm::ivec2 landscape{1280, 720}, portrait{720, 1280};
    Open(landscape, kScan, nlohmann::json::object(), {}, glm::ivec2{1280, 1280});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(InterfaceShown());
    // The switch button's label sits at the middle of the button, its right edge 22 units from the window's.
    const auto switchButtonMiddle = [](const engine::Image& shot, glm::ivec2 window) {
        return WhiteMiddle(shot, Box{window.x - 140, 24, 140, 44});
    };
    const std::optional<float> wide = switchButtonMiddle(render_test::XScreenshot(), landscape);
    ASSERT_TRUE(wide);
    EXPECT_NEAR(*wide, float(landscape.x - 22 - 56), 3.0f);
    EXPECT_TRUE(window_.viewer().WaitForLog("HandleScreenOrientationChange(),landscape: True,fieldOfView: 45"));

    ASSERT_TRUE(XdoTool::PlaceWindow("quorrix-viewer", portrait));
    EXPECT_TRUE(window_.viewer().WaitForLog("HandleScreenOrientationChange(),landscape: False,fieldOfView: 60"))
        << window_.viewer().matched;
    ASSERT_TRUE(XdoTool::MoveTo({300, 300}));
    ASSERT_TRUE(XdoTool::MoveTo({320, 320}));
    const std::optional<engine::Image> upright = ShotWhen([&](const engine::Image& shot) {
        const std::optional<float> middle = switchButtonMiddle(shot, portrait);
        return middle && std::abs(*middle - float(portrait.x - 15 - 56)) <= 3.0f;
    });
    EXPECT_TRUE(upright) << "the switch button never moved to 15 units from the right edge";
    EXPECT_EQ(window_.viewer().Stop(), 0);
}

TEST_F(StudioInteractionTest, TheBottomPanelSlidesClosedAndOpenAgain) {
    const glm::ivec2 size{720, 1280};
    Open(size, kScan, {{"scanTitle", "First take"}});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(InterfaceShown());
    // Open, the transport row stands on the scan's two info rows; closed, it takes their place.
    const Box openPlay = Rect("PlayButton");
    const Box drop{0, Rect("PlayerControls").y + Rect("PlayerControls").height - size.y, 0, 0};
    ASSERT_GT(-drop.y, 100) << "the panel is laid out open in portrait";
    const auto lowered = [&](Box box) { return Box{box.x, box.y - drop.y, box.width, box.height}; };
    const Box closedPlay = lowered(openPlay);
    // The views label of the open panel lies where the closed panel's play button goes: both places are read.
    const auto isClosed = [&](const engine::Image& shot) {
        return Count(shot, closedPlay, White) > 100 && Count(shot, openPlay, White) == 0;
    };
    const auto isOpen = [&](const engine::Image& shot) { return Count(shot, openPlay, White) > 100; };
    const std::optional<engine::Image> first = InterfaceShown();
    ASSERT_TRUE(first && isOpen(*first));
    EXPECT_GT(Count(*first, Rect("LabelScanTitle"), White), 20) << "the scan's title is shown";

    // A faded interface lets clicks through and a sliding panel takes none: the toggle is clicked once the
    // panel has come to rest, right after a mouse move that keeps the interface up.
    ASSERT_TRUE(WakeInterface());
    ASSERT_TRUE(XdoTool::Click(Rect("ToggleBottomInfoButton").center()));
    ASSERT_TRUE(ShotWhen(isClosed)) << "the transport row never came down";

    ASSERT_TRUE(WakeInterface());
    ASSERT_TRUE(ShotWhen(isClosed)) << "the interface did not come back over the closed panel";
    ASSERT_TRUE(ShotAtRest(closedPlay)) << "the closed panel never came to rest";
    ASSERT_TRUE(WakeInterface());
    ASSERT_TRUE(XdoTool::Click(lowered(Rect("ToggleBottomInfoButton")).center()));
    const Box title = Rect("LabelScanTitle");
    EXPECT_TRUE(ShotWhen([&](const engine::Image& shot) { return isOpen(shot) && Count(shot, title, White) > 20; }))
        << "the transport row and the scan's title never went up again";
    EXPECT_EQ(window_.viewer().Stop(), 0);
}

TEST_F(StudioInteractionTest, TheOpenCameraPanelStandsAboveTheCameraButtonInEitherOrientation) {
    const glm::ivec2 landscape{1280, 720}, portrait{720, 1280};
    // Where the layout puts the open panel upright: the panel's buttons rise with the open bottom panel.
    LayOut(portrait);
    const Box uprightTour = Rect("ButtonAnim");
    Open(landscape, kScan, nlohmann::json::object(), {}, glm::ivec2{1280, 1280});
    if (HasFatalFailure()) return;
    const Box wideTour = Rect("ButtonAnim");
    const Box wideSettings = Rect("ButtonCameraSettings");
    ASSERT_LT(uprightTour.y + 50, wideTour.y + (portrait.y - landscape.y)) << "upright, the panel stands higher";
    ASSERT_TRUE(InterfaceShown());

    const auto tourShownAt = [](const Box& box) {
        return [box](const engine::Image& shot) { return Count(shot, box, White) > 40; };
    };
    ASSERT_TRUE(WakeInterface());
    ASSERT_TRUE(XdoTool::Click(wideSettings.center()));
    EXPECT_TRUE(ShotWhen(tourShownAt(wideTour))) << "the camera panel never opened above its button";

    ASSERT_TRUE(XdoTool::PlaceWindow("quorrix-viewer", portrait));
    ASSERT_TRUE(window_.viewer().WaitForLog("HandleScreenOrientationChange(),landscape: False"));
    ASSERT_TRUE(WakeInterface());
    EXPECT_TRUE(ShotWhen([&](const engine::Image& shot) { return WakeInterface() && tourShownAt(uprightTour)(shot); }))
        << "upright, the camera panel is not above the camera button";

    ASSERT_TRUE(XdoTool::PlaceWindow("quorrix-viewer", landscape));
    ASSERT_TRUE(window_.viewer().WaitForLog("HandleScreenOrientationChange(),landscape: True"));
    EXPECT_TRUE(ShotWhen([&](const engine::Image& shot) { return WakeInterface() && tourShownAt(wideTour)(shot); }))
        << "turned back, the camera panel is not above the camera button";
    EXPECT_EQ(window_.viewer().Stop(), 0);
}

TEST_F(StudioInteractionTest, TheHandRigPosesTheFingersOfAScanWithoutFingerKeys) {
    const std::string scan = folder_->File("no-finger-keys.fbx");
    ASSERT_TRUE(WriteScanWithoutFingerKeys(kScan, scan));
    Open({1280, 720}, scan);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(window_.viewer().WaitForLog("FixFingersPose(),handPose: handPose_elegantAlmostOpen,fingers: 4/4"))
        << window_.viewer().PendingLog();
    EXPECT_TRUE(InterfaceShown()) << "the scan did not come up";
    EXPECT_EQ(window_.viewer().Stop(), 0);
}

}  // namespace

namespace {

// The scan's owner at the scan's settings panel, with the scripted host answering.
class StudioOwnerTest : public StudioInteractionTest {
protected:
    static nlohmann::json OwnScan() {
        return {{"is_author", "1"}, {"is_public", "1"}, {"is_discovered", "1"}, {"scanTitle", "First take"}};
    }

    void OpenPanel(const nlohmann::json& more = OwnScan(), std::vector<std::string> environment = {}) {
        Open({1280, 720}, kScan, more, std::move(environment));
        if (HasFatalFailure()) return;
        ClickOpenPanel();
    }

    // The viewer with its own host simulator instead of the scripted host.
    void OpenPanelWithSimulatedHost() {
        LayOut({1280, 720});
        window_.Start({1280, 720}, {}, {"--simulate-host"});
        if (HasFatalFailure()) return;
        ASSERT_TRUE(XdoTool::PlaceWindow("quorrix-viewer", {1280, 720}));
        ASSERT_TRUE(window_.viewer().WaitForLog("OnPlacedARContent()"));
        ClickOpenPanel();
    }

    void ClickOpenPanel() {
        // A busy machine may bring the viewer up only after its interface has faded: a mouse move wakes it.
        ASSERT_TRUE(XdoTool::MoveTo({640, 300}));
        ASSERT_TRUE(XdoTool::MoveTo({660, 320}));
        ASSERT_TRUE(InterfaceShown());
        ASSERT_TRUE(XdoTool::Click(Rect("ButtonScanSettings").center()));
        ASSERT_TRUE(PanelUndimmed()) << "the settings panel never opened";
    }

    // The settings panel is on screen and no modal layer dims it (or takes the clicks meant for it).
    std::optional<engine::Image> PanelUndimmed() {
        const Box panel = Rect("ScanSettingsPanel").Inset(8);
        return ShotWhen([&](const engine::Image& shot) {
            return Count(shot, panel, Near(kPanel, 12)) > panel.width * panel.height / 2;
        });
    }

    // The next call to the host named `method`, skipping others; empty when none comes.
    std::string NextCall(const std::string& method) {
        for (int i = 0; i < 20; ++i) {
            const std::string line = window_.viewer().NextCallLine();
            if (line.empty() || line.find("\"" + method + "\"") != std::string::npos) return line;
        }
        return {};
    }

    // Opens the title's editor, empties it with its clear button, types `text` and saves.
    void Rename(const std::string& text) {
        ASSERT_TRUE(XdoTool::Click(Rect("TitleEditButton").center()));
        const Box input = Rect("TitleEditPanel/InputField");
        ASSERT_TRUE(ShotWhen([&](const engine::Image& shot) { return Count(shot, input, White) > input.width * input.height / 2; }))
            << "the title's input never opened";
        ASSERT_TRUE(ClickAtRest(Rect("TitleEditPanel/ButtonClear")));
        // Clicks closer together than a frame of a busy machine count as one: each waits for the last one's effect.
        const Box typed = input.Inset(4);
        ASSERT_TRUE(ShotWhen([&](const engine::Image& shot) { return Count(shot, typed, [](Pixel p) { return p.r < 100; }) == 0; }))
            << "the clear button never emptied the input";
        ASSERT_TRUE(XdoTool::Click(input.center()));
        ASSERT_TRUE(XdoTool::Type(text));
        Wait(0.5);
        ASSERT_TRUE(XdoTool::Click(Rect("TitleEditPanel/ButtonSave").center()));
    }

    // The video plays on behind the panel, so the screen never comes to rest: a shot once the input has had
    // time to arrive.
    static std::optional<engine::Image> Shot() {
        Wait(1.0);
        return render_test::XScreenshot();
    }

    bool MessageShown(const engine::Image& shot) const {
        const Box stripe{Rect("ModalCanvas/Message").center().x - 100, Rect("ModalCanvas/Message").y, 200, 4};
        return Count(shot, stripe, Near(kAccent, 14)) > 600;
    }

    // Stands in for the browser: the viewer's setting for it, and the links it was handed, one a line.
    std::string LinkOpener() {
        const std::string recorder = folder_->File("open-link");
        std::ofstream(recorder) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << folder_->File("links") << "'\n";
        std::filesystem::permissions(recorder, std::filesystem::perms::owner_all);
        std::filesystem::remove(folder_->File("links"));
        return "QUORRIX_URL_OPENER=" + recorder;
    }
    static std::string OpenedLinks() {
        std::ifstream in(folder_->File("links"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The opened links once `count` have come, or what came before the hang guard's deadline.
    static std::string OpenedLinks(int count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::string text = OpenedLinks();
        for (; std::count(text.begin(), text.end(), '\n') < count && std::chrono::steady_clock::now() < deadline; text = OpenedLinks())
            Wait(0.1);
        return text;
    }
};

TEST_F(StudioOwnerTest, ARenameShowsOnlyOnceTheHostSaysSuccessAndAnErrorBringsTheOldTitleBack) {
    OpenPanel();
    if (HasFatalFailure()) return;
    const Box title = Rect("LabelScanTitleValue");
    const std::optional<engine::Image> before = Shot();
    EXPECT_GT(Count(*before, title, White), 100) << "the title is shown";

    Rename("Renamed take");
    if (HasFatalFailure()) return;
    const std::string call = NextCall("renameScan");
    EXPECT_NE(call.find(R"("args":["49","Renamed take"])"), std::string::npos) << call;
    const std::optional<engine::Image> unconfirmed = Shot();
    EXPECT_LT(Changed(*before, *unconfirmed, title), 10) << "the old title stays until the host answers";

    window_.viewer().Send("renameScan", "success");
    const std::optional<engine::Image> renamed =
        ShotWhen([&](const engine::Image& shot) { return Changed(*before, shot, title) > 100; });
    ASSERT_TRUE(renamed) << "the new title never showed";

    Rename("Refused take");
    if (HasFatalFailure()) return;
    EXPECT_NE(NextCall("renameScan").find("Refused take"), std::string::npos);
    window_.viewer().Send("renameScan", "error");
    const std::optional<engine::Image> error = ShotWhen([&](const engine::Image& shot) { return MessageShown(shot); });
    ASSERT_TRUE(error) << "the \"Error\" message never showed";
    EXPECT_GT(Count(*error, Rect("Message/Content/Header"), White), 80);
    ASSERT_TRUE(ClickAtRest(Rect("Message/Content/ButtonClose")));
    ASSERT_TRUE(ShotWhen([&](const engine::Image& shot) { return !MessageShown(shot); }));
    const std::optional<engine::Image> after = Shot();
    EXPECT_LT(Changed(*renamed, *after, title), 10) << "the confirmed title is back";
    EXPECT_EQ(window_.viewer().Stop(), 0);
}

TEST_F(StudioOwnerTest, TheHostSimulatorAgreesToARenameMadeInTheWindow) {
    OpenPanelWithSimulatedHost();
    if (HasFatalFailure()) return;
    const Box title = Rect("LabelScanTitleValue");
    const std::optional<engine::Image> before = Shot();
    Rename("Simulated take");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(window_.viewer().WaitForLog(R"(Simulated host call: {"call":"renameScan")"));
    EXPECT_NE(window_.viewer().matched.find(R"("Simulated take"])"), std::string::npos) << window_.viewer().matched;
    EXPECT_TRUE(ShotWhen([&](const engine::Image& shot) { return Changed(*before, shot, title) > 100; }))
        << "the simulator's success never showed the new title";
    EXPECT_EQ(window_.viewer().Stop(), 0);
}

TEST_F(StudioOwnerTest, MakingAPublicScanPrivateAsksFirstAndThenUnlistsIt) {
    OpenPanel();
    if (HasFatalFailure()) return;
    const auto prompted = [&](const engine::Image& shot) {
        return Count(shot, Rect("PrivacyYesNoPrompt/Header"), White) > 200 &&
               Count(shot, Rect("PrivacyYesNoPrompt/Description"), White) > 1500;
    };
    ASSERT_TRUE(XdoTool::Click(Rect("ShareablePrivacy").center()));
    const std::optional<engine::Image> prompt = ShotWhen(prompted);
    ASSERT_TRUE(prompt) << "the privacy prompt's texts never showed";
    EXPECT_GT(Count(*prompt, Rect("PrivacyYesNoPrompt/ButtonYes"), White), 100) << "MAKE PRIVATE";
    EXPECT_GT(Count(*prompt, Rect("PrivacyYesNoPrompt/ButtonCancel"), White), 100) << "KEEP PUBLIC";
    ASSERT_TRUE(ClickAtRest(Rect("PrivacyYesNoPrompt/ButtonCancel")));
    ASSERT_TRUE(ShotWhen([&](const engine::Image& shot) { return !prompted(shot); })) << "cancel closes it";
    ASSERT_TRUE(PanelUndimmed());
    Wait(1.0);

    ASSERT_TRUE(XdoTool::Click(Rect("ShareablePrivacy").center()));
    ASSERT_TRUE(ShotWhen(prompted));
    ASSERT_TRUE(ClickAtRest(Rect("PrivacyYesNoPrompt/ButtonYes")));
    // The first call after the cancelled prompt is the confirmed one: the cancel sent nothing.
    const std::string access = window_.viewer().NextCallLine();
    EXPECT_NE(access.find(R"("call":"setUploadPrivacy")"), std::string::npos) << access;
    EXPECT_NE(access.find(R"("args":["49",false])"), std::string::npos) << access;
    window_.viewer().Send("accessUpdate", "success");
    EXPECT_NE(window_.viewer().NextCallLine().find("\"toggleExplorePrivacy\""), std::string::npos)
        << "a private scan is taken out of explore";
    EXPECT_EQ(window_.viewer().Stop(), 0);
}

TEST_F(StudioOwnerTest, DeleteAsksThenLeavesTheViewerOnTheHostsSuccess) {
    OpenPanel();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(XdoTool::Click(Rect("DeleteButtonPanel").center()));
    const Box header = Rect("ModalCanvas/YesNoPrompt/Header");
    ASSERT_TRUE(ShotWhen([&](const engine::Image& shot) { return Count(shot, header, White) > 100; }))
        << "the delete prompt never showed";
    ASSERT_TRUE(ClickAtRest(Rect("ModalCanvas/YesNoPrompt/ButtonYes")));
    EXPECT_NE(NextCall("deleteScan").find(R"("args":["49"])"), std::string::npos);
    window_.viewer().Send("deleteScan", "success");
    EXPECT_NE(window_.viewer().NextCallLine().find("\"hideUnityView\""), std::string::npos) << "the back button's path";
    EXPECT_EQ(window_.viewer().Stop(), 0);
}

TEST_F(StudioOwnerTest, TheShareViewShowsTheScansLinkAndOpensTheRecordsLinksInTheBrowser) {
    OpenPanel({{"shareURLTwitter", "https://twitter.example/intent?text=My take"},
               {"shareURLLinkedIn", "https://linkedin.example/share?u=49"}, {"scanurl", "https://site.example/s/49"}},
              {LinkOpener()});
    if (HasFatalFailure()) return;
    // The menu's last button lies over the panel's plain lower part.
    const Box embed = Rect("ButtonShareEmbed").Inset(4);
    const auto menuShown = [&](const engine::Image& shot) {
        return Count(shot, embed, Near(kQuiet, 12)) > embed.width * embed.height / 2;
    };
    ASSERT_TRUE(XdoTool::Click(Rect("ButtonShareLinks").center()));
    const std::optional<engine::Image> shown = ShotWhen(menuShown);
    ASSERT_TRUE(shown) << "the share view never opened";
    EXPECT_GT(Count(*shown, Rect("ShareLinkInput").Inset(4), [](Pixel p) { return p.r < 100; }), 150)
        << "the scan's link in its field";
    ASSERT_TRUE(ClickAtRest(Rect("ButtonShareTwitter")));
    ASSERT_TRUE(window_.viewer().WaitForLog("communicationWithNative.shareURLTwitter:https://twitter.example/intent?text=My take"));
    ASSERT_TRUE(XdoTool::Click(Rect("ButtonShareLinkedIn").center()));
    ASSERT_TRUE(window_.viewer().WaitForLog("communicationWithNative.shareURLLinkedIn:"));
    EXPECT_EQ(OpenedLinks(2), "https://twitter.example/intent?text=My%20take\nhttps://linkedin.example/share?u=49\n")
        << "the space is escaped, the link's own characters kept";
    ASSERT_TRUE(XdoTool::Click(Rect("ButtonShareLinks").center()));
    EXPECT_TRUE(ShotWhen([&](const engine::Image& shot) { return !menuShown(shot); })) << "its button closes the view again";
    EXPECT_EQ(window_.viewer().Stop(), 0);
}

TEST_F(StudioOwnerTest, TheFbxDownloadSavesTheServedFileWhereTheSaveDialogSettingPoints) {
    testing_support::FakeService service;
    const std::string served = [] {
        std::ifstream in(kScan, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    service.ServeFile("/files/1001.fbx", served, "application/octet-stream");
    const std::string target = folder_->File("saved.fbx");
    std::filesystem::remove(target);
    OpenPanel({{"scanId", "1001"}, {"is_author", "1"}},
              {"QUORRIX_BACKEND=Production", "QUORRIX_DOMAIN=127.0.0.1:" + std::to_string(service.Port()) + "/",
               "QUORRIX_CA_BUNDLE=" + service.CaBundle().string(), "QUORRIX_API_TOKEN=" + service.FindAccount("tester")->token,
               "QUORRIX_SAVE_FILE_PATH=" + target});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(XdoTool::Click(Rect("ButtonDownloadFBX").center()));
    ASSERT_TRUE(window_.viewer().WaitForLog("Saved the scan's FBX file to " + target));
    std::ifstream saved(target, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), served) << "byte for byte";
    EXPECT_EQ(service.ReceivedAt("/wp-json/qrxapi/v2/downloadfile/").size(), 1u);

    // Cut off half-way: the "Error" message, and the file is not replaced by a part of it.
    std::filesystem::remove(target);
    service.Inject("/files/1001.fbx", testing_support::FakeService::Injection::Short(), 2);
    ASSERT_TRUE(PanelUndimmed()) << "the progress panel's dimming never went";
    // The dimming takes clicks until its fade has quite ended.
    Wait(1.0);
    ASSERT_TRUE(XdoTool::Click(Rect("ButtonDownloadFBX").center()));
    ASSERT_TRUE(window_.viewer().WaitForLog("Message \"Error\""));
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(window_.viewer().Stop(), 0);
}

TEST_F(StudioOwnerTest, TheHeartLikesAtOnceSwellsWhilePressedAndTheHostsRecordTurnsItBack) {
    // The scan's info rows, the heart among them, show in the upright layout.
    Open({720, 1280}, kScan, {{"isScanLiked", "0"}});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(XdoTool::MoveTo({360, 500}));
    ASSERT_TRUE(InterfaceShown());
    const Box heart = Rect("ButtonLike");
    const Box around{heart.x - 12, heart.y - 12, heart.width + 24, heart.height + 24};
    const auto outside = [&](const engine::Image& shot) { return Count(shot, around, White) - Count(shot, heart, White); };
    const std::optional<engine::Image> outline = ShotWhen([&](const engine::Image& shot) { return Count(shot, heart, White) > 60; });
    ASSERT_TRUE(outline) << "the heart never showed";
    const int outlinePixels = Count(*outline, heart, White);

    // The pointer moves onto the heart, which keeps the interface up, and holds the button down there.
    ASSERT_TRUE(XdoTool::MoveTo(heart.center() + glm::ivec2(30, 0)));
    ASSERT_TRUE(XdoTool::Press(heart.center(), heart.center(), 1));
    EXPECT_TRUE(ShotWhen([&](const engine::Image& shot) { return outside(shot) > 20; })) << "the heart never swelled";
    ASSERT_TRUE(XdoTool::Release());
    EXPECT_NE(NextCall("rateScan").find(R"("args":["49"])"), std::string::npos);
    const auto filled = [&](const engine::Image& shot) { return Count(shot, heart, White) > 2 * outlinePixels; };
    EXPECT_TRUE(ShotWhen([&](const engine::Image& shot) { return filled(shot) && outside(shot) == 0; }))
        << "the heart is filled before any answer and settles back to its size";

    // The like has no answer of its own: the host's record, sent again, says the scan is not liked.
    window_.viewer().Send("UpdateVisualizerSettings", R"({"isScanLiked":"0"})");
    int step = 0;
    const auto awake = [&step] { return XdoTool::MoveTo({360 + (step++ % 2) * 8, 500}); };
    EXPECT_TRUE(ShotWhen([&](const engine::Image& shot) { return awake() && !filled(shot) && Count(shot, heart, White) > 60; }))
        << "the outline never came back";
    EXPECT_EQ(window_.viewer().Stop(), 0);
}

TEST_F(StudioOwnerTest, TheWatermarkOpensTheScansPageAndAnErrorsLinkOpensInTheBrowser) {
    Open({1280, 720}, kScan, OwnScan(), {LinkOpener(), "QUORRIX_SCAN_PAGE_URL=https://site.example/scan/"});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(XdoTool::MoveTo({640, 300}));
    ASSERT_TRUE(InterfaceShown());
    ASSERT_TRUE(XdoTool::Click(Rect("QuorrixWatermarkButton").center()));
    EXPECT_EQ(OpenedLinks(1), "https://site.example/scan/49\n");
    // The settings panel, opened over the watermark, keeps the interface up while the message comes.
    ClickOpenPanel();
    if (HasFatalFailure()) return;

    // Where the link's words lie in the message, laid out here as the viewer lays it out.
    const std::string error = R"(Read <a href="https://help.example/privacy">the privacy help</a> first.)";
    quorrix::ModalCanvas& modal = quorrix::ModalCanvas::Instance();
    modal.ShowMessage("Error", quorrix::PlaybackController::instance()->PrepTextForTMProLinkDisplay(error), true);
    StepFrames(120);
    const engine::Text& body = *modal.messageDescription;
    const auto& glyphs = body.Layout().glyphs;
    const auto inLink = std::find_if(glyphs.begin(), glyphs.end(), [](const auto& g) { return g.linkIndex == 0 && g.codepoint == U'v'; });
    ASSERT_NE(inLink, glyphs.end());
    const glm::vec2 onLink = glm::vec2(body.rectTransform().LocalToScreen() * glm::vec3(inLink->cell.center(), 1.0f));
    const glm::ivec2 click{int(onLink.x + 0.5f), 720 - int(onLink.y + 0.5f)};

    window_.viewer().Send("accessUpdate", error);
    ASSERT_TRUE(ShotWhen([&](const engine::Image& shot) { return MessageShown(shot); })) << "the \"Error\" message never showed";
    ASSERT_TRUE(ShotAtRest(Rect("ModalCanvas/Message"))) << "the message never came to rest";
    ASSERT_TRUE(XdoTool::Click(click));
    EXPECT_EQ(OpenedLinks(2), "https://site.example/scan/49\nhttps://help.example/privacy\n");
    EXPECT_EQ(window_.viewer().Stop(), 0);
}

TEST_F(StudioOwnerTest, TheEmptyTitleShowsItsHintAndReturnSavesTheTypedOne) {
    OpenPanel();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(XdoTool::Click(Rect("TitleEditButton").center()));
    const Box input = Rect("TitleEditPanel/InputField");
    ASSERT_TRUE(ShotWhen([&](const engine::Image& shot) { return Count(shot, input, White) > input.width * input.height / 2; }))
        << "the title's input never opened";
    const Box hint = Rect("TitleEditPanel/InputField/Placeholder");
    // The hint's blue-grey, which the typed text's grey edges never have.
    const auto grey = [](Pixel p) { return p.b - p.r > 25 && p.r < 200; };
    ASSERT_TRUE(XdoTool::Click(Rect("TitleEditPanel/ButtonClear").center()));
    EXPECT_TRUE(ShotWhen([&](const engine::Image& shot) { return Count(shot, hint, grey) > 40; })) << "the hint in the empty input";
    ASSERT_TRUE(XdoTool::Click(input.center()));
    ASSERT_TRUE(XdoTool::Type("Entered take"));
    EXPECT_TRUE(ShotWhen([&](const engine::Image& shot) { return Count(shot, hint, grey) < 10; })) << "the hint goes while typing";
    ASSERT_TRUE(XdoTool::Key("Return"));
    EXPECT_NE(NextCall("renameScan").find(R"("args":["49","Entered take"])"), std::string::npos);
    EXPECT_EQ(window_.viewer().Stop(), 0);
}

TEST_F(StudioOwnerTest, TheDeveloperPanelSetsTheBarsShowsTheFrameRateAndItsTipsOpenTheFaq) {
    setenv("QUORRIX_DEBUG_TOOLS", "1", 1);
    Open({1280, 720}, kScan, nlohmann::json::object(),
         {LinkOpener(), "QUORRIX_DEBUG_TOOLS=1", "QUORRIX_LEARN_PAGE_URL=https://learn.example/performance"});
    unsetenv("QUORRIX_DEBUG_TOOLS");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(XdoTool::MoveTo({640, 300}));
    ASSERT_TRUE(InterfaceShown());
    const Box panel = Rect("DeveloperPanel").Inset(4);
    ASSERT_TRUE(XdoTool::Click(Rect("ButtonDeveloperPanel").center()));
    ASSERT_TRUE(ShotWhen([&](const engine::Image& shot) { return Count(shot, panel, Near(kPanel, 12)) > 3000; }))
        << "the developer panel never opened";

    const Box hidden = Rect("StatusBarStates/Hidden").Inset(3);
    // A busy machine may still be drawing the panel's first frame: its switches take clicks from the next.
    Wait(0.5);
    ASSERT_TRUE(XdoTool::Click(hidden.center()));
    // Off the switch, which shows its hover layer while the pointer is over it.
    ASSERT_TRUE(XdoTool::MoveTo(Rect("DeveloperPanel").center() + glm::ivec2(0, 200)));
    ASSERT_TRUE(window_.viewer().WaitForLog("System bars: status Hidden, navigation Visible"));
    const std::optional<engine::Image> set = ShotWhen([&](const engine::Image& shot) { return Count(shot, hidden, Near(kAccent, 20)) > 200; });
    ASSERT_TRUE(set) << "the chosen state's switch is drawn on";
    EXPECT_GT(Count(*set, Rect("DebugConsole"), White), 100) << "the console says so";
    ASSERT_TRUE(XdoTool::Click(Rect("NavBarStates/Transl.").center()));
    ASSERT_TRUE(window_.viewer().WaitForLog("System bars: status Hidden, navigation TranslucentOverContent"));

    const Box indicator = Rect("PerformanceIndicator").Inset(4);
    ASSERT_TRUE(XdoTool::Click(Rect("ToggleFrameRate").center()));
    ASSERT_TRUE(ShotWhen([&](const engine::Image& shot) { return Count(shot, indicator, Near(kPanel, 12)) > 3000; }))
        << "the frame-rate indicator never showed";
    ASSERT_TRUE(XdoTool::Click(Rect("PerformanceIndicator/Tooltip").center()));
    EXPECT_EQ(OpenedLinks(1), "https://learn.example/performance\n");

    ASSERT_TRUE(XdoTool::Click(Rect("ButtonLogScenes").center()));
    EXPECT_TRUE(window_.viewer().WaitForLog("collection with"));
    EXPECT_EQ(window_.viewer().Stop(), 0);
}

}  // namespace

namespace {

// The number that follows `label` in a log line; NaN without one.
double NumberAfter(const std::string& line, const std::string& label) {
    const std::size_t at = line.find(label);
    return at == std::string::npos ? std::nan("") : std::strtod(line.c_str() + at + label.size(), nullptr);
}

}  // namespace

TEST_F(StudioInteractionTest, TheManualCameraOrbitsWithInertiaTheWheelZoomsWithinItsLimitsAndShiftDragPans) {
    const glm::ivec2 size{1280, 720};
    OpenWithStillCamera(size);
    if (HasFatalFailure()) return;
    program_test::ViewerProcess& viewer = window_.viewer();
    const glm::ivec2 middle = Scene(size).center();
    const std::string x = std::to_string(middle.x), y = std::to_string(middle.y);

    // A flick: held past the orbit's 0.1 s, 200 pixels to the right, let go while moving. The last move and
    // the release must reach the program in one frame to leave the turn running; a busy machine may split
    // them, so the flick is tried again then.
    constexpr double kDegreesPerPixel = 0.1 * 2.0;  // the "Mouse X" axis' scale times the rig's speed
    double yaw = 0.0, turning = 0.0;
    for (int attempt = 0; attempt < 3 && turning <= 0.0; ++attempt) {
        std::vector<std::string> flick = {"mousemove", x, y, "mousedown", "1", "sleep", "0.3"};
        for (int step = 0; step < 10; ++step) {
            flick.insert(flick.end(), {"mousemove_relative", "--", "20", "0"});
            if (step < 9) flick.insert(flick.end(), {"sleep", "0.03"});
        }
        flick.insert(flick.end(), {"mouseup", "1"});
        ASSERT_TRUE(XdoTool::Run(flick));
        ASSERT_TRUE(viewer.WaitForLog("Camera orbit released at yaw "));
        const double released = NumberAfter(viewer.matched, "released at yaw ");
        turning = NumberAfter(viewer.matched, "turning ");
        EXPECT_NEAR(released - yaw, 200.0 * kDegreesPerPixel, 0.5) << viewer.matched;
        yaw = released;
        if (turning > 0.0) {
            ASSERT_TRUE(viewer.WaitForLog("Camera yaw at rest: "));
            const double rest = NumberAfter(viewer.matched, "at rest: ");
            EXPECT_GT(rest, yaw + turning) << "the turn went on after the release and eased out";
            yaw = rest;
        }
    }
    EXPECT_GT(turning, 0.0) << "no flick left the camera turning";

    // The wheel: each notch towards the user widens the view by 3 degrees up to its 40, and one more stays
    // there; away from the user it narrows down to 15. Each notch waits for its step, so that a slow machine
    // does not fold two notches into one frame.
    ASSERT_TRUE(XdoTool::MoveTo(middle));
    for (const auto& [button, limit] : {std::pair{"5", 40.0}, std::pair{"4", 15.0}}) {
        double fieldOfView = 0.0;
        for (int notch = 0; notch < 12 && fieldOfView != limit; ++notch) {
            ASSERT_TRUE(XdoTool::Run({"click", button}));
            ASSERT_TRUE(viewer.WaitForLog("Camera field of view: "));
            const double step = NumberAfter(viewer.matched, "Camera field of view: ");
            if (notch > 0) {
                EXPECT_TRUE(step == limit || std::abs(step - fieldOfView) == 3.0) << viewer.matched;
            }
            fieldOfView = step;
            EXPECT_TRUE(fieldOfView >= 15.0 && fieldOfView <= 40.0) << viewer.matched;
        }
        EXPECT_EQ(fieldOfView, limit);
        ASSERT_TRUE(XdoTool::Run({"click", button}));
        ASSERT_TRUE(viewer.WaitForLog("Camera field of view: "));
        EXPECT_EQ(NumberAfter(viewer.matched, "Camera field of view: "), limit) << "the limit holds";
    }

    // Shift and a drag 144 pixels up (a fifth of the screen) move the pan pivot down by a fifth of its pan
    // speed of 4, and not sideways.
    ASSERT_TRUE(XdoTool::Run({"mousemove", x, y, "keydown", "shift", "mousedown", "1", "sleep", "0.1",
                              "mousemove_relative", "--", "0", "-72", "sleep", "0.05", "mousemove_relative", "--",
                              "0", "-72", "sleep", "0.1", "mouseup", "1", "keyup", "shift"}));
    ASSERT_TRUE(viewer.WaitForLog("Camera panned by ("));
    const std::string panned = viewer.matched.substr(viewer.matched.find('(') + 1);
    EXPECT_NEAR(std::strtod(panned.c_str(), nullptr), 0.0, 0.01) << viewer.matched;
    EXPECT_NEAR(NumberAfter(panned, ", "), -0.8, 0.2) << viewer.matched;
    EXPECT_EQ(viewer.Stop(), 0);
}

TEST_F(StudioInteractionTest, AModelPackageFromTheModelMenuPutsItsCharacterOnShowWithItsSpringBones) {
    const glm::ivec2 size{1280, 720};
    OpenWithStillCamera(size);
    if (HasFatalFailure()) return;
    const std::string option = std::string("ModelOption_") + quorrix::SamplePackage::kName;
    ASSERT_TRUE(XdoTool::Click(Rect("PlayButton").center()));
    const Box thumbnail = Rect(option);
    const std::optional<engine::Image> closed = ShotAtRest(thumbnail);
    ASSERT_TRUE(closed);
    ASSERT_TRUE(WakeInterface());
    ASSERT_TRUE(ClickAtRest(Rect("ButtonTriggerModelSelectionMenu")));
    ASSERT_TRUE(ShotWhen([&](const engine::Image& shot) {
        return Changed(*closed, shot, thumbnail) > thumbnail.width * thumbnail.height / 4;
    })) << "the model menu never showed the package's thumbnail";
    const Box characters = BesideModelMenu(size);
    const std::optional<engine::Image> before = ShotAtRest(characters);
    ASSERT_TRUE(before);

    ASSERT_TRUE(WakeInterface());
    ASSERT_TRUE(ClickAtRest(thumbnail));
    EXPECT_TRUE(window_.viewer().WaitForLog(std::string("packageModel:") + quorrix::SamplePackage::kName +
                                            ",springBoneChains:1"))
        << window_.viewer().matched;
    const std::optional<engine::Image> after = ShotAtRest(characters);
    ASSERT_TRUE(after);
    EXPECT_GT(Changed(*before, *after, characters), 300) << "the catalogue's characters still stand there";

    // Playing again, the package's character takes the scan's pose and its ponytail steps.
    ASSERT_TRUE(WakeInterface());
    ASSERT_TRUE(ClickAtRest(Rect("PlayButton")));
    EXPECT_TRUE(window_.viewer().WaitForLog("update time: ")) << "the spring bones never stepped";
    Wait(1.0);
    EXPECT_GT(Changed(*after, render_test::XScreenshot(), characters), 300) << "the character stands still";
    EXPECT_EQ(window_.viewer().Stop(), 0);
}
