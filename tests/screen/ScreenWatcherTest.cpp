/*
 * Tests how screen size, density and loaded scene reach the parts that react to them. Most tests
 * set the simulated screen, step frames so that the components notice, then compare events or
 * static state. The last one switches scene modes instead and follows the menu's visibility and
 * the stored visit count.
 */
#include "screen/LockRotation.h"
#include "overlays/ModalCanvas.h"
#include "screen/ScenesController.h"
#include "screen/ScreenInfo.h"
#include "screen/ScreenWatcher.h"
#include "common/StatsKeeper.h"
#include "engine/os/SystemBars.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRegistry.h"
#include "tests/support/PanelTestCanvas.h"

using namespace engine;
using namespace quorrix;
using testing_support::StepFrames;

namespace {

class ScreenWatcherTest : public core_test::PanelTestCanvas {
protected:
    void SetUp() override {
        PanelTestCanvas::SetUp();
        // The system bars and screen figures are static and outlive a test, so they are reset both
        // before and after each one.
        SystemBars::Reset();
        ScreenInfo::ResetState();
    }
    void TearDown() override {
        SystemBars::Reset();
        ScreenInfo::ResetState();
        PanelTestCanvas::TearDown();
    }
};

TEST_F(ScreenWatcherTest, OrientationEventsFireWhenWidthPassesHeight) {
    // Set before the watcher is created, so that 600x800 is its starting size and not a change to
    // report.
    Screen::SetSize(600, 800);
    ScreenWatcher& watcher = ScreenWatcher::Instance();
    std::vector<std::string> events;
    watcher.OnResolutionChange.Subscribe([&](Resolution r, float) {
        events.push_back("resolution " + std::to_string(r.width) + "x" + std::to_string(r.height));
    });
    watcher.OnOrientationChange.Subscribe([&](ScreenOrientation o) {
        events.push_back(o == ScreenOrientation::LandscapeLeft ? "landscape" : "portrait");
    });
    StepFrames(2);
    EXPECT_TRUE(events.empty());

    Screen::SetSize(700, 800);  // a resize that keeps portrait
    StepFrames(1);
    Screen::SetSize(900, 800);  // turned
    StepFrames(1);
    // Landscape puts both bars translucent over the content; the return to portrait below makes
    // the status bar visible again.
    EXPECT_EQ(SystemBars::statusBarState(), SystemBarState::TranslucentOverContent);
    EXPECT_EQ(SystemBars::navigationBarState(), SystemBarState::TranslucentOverContent);
    Screen::SetSize(800, 800);  // square counts as portrait
    StepFrames(1);
    // When one resize does both, the resolution event comes before the orientation event. 700x800
    // has no orientation entry because the width still does not pass the height.
    const std::vector<std::string> expected = {"resolution 700x800", "resolution 900x800", "landscape",
                                               "resolution 800x800", "portrait"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(SystemBars::statusBarState(), SystemBarState::Visible);
    EXPECT_EQ(watcher.GetOrientation(), ScreenOrientation::Portrait);
}

TEST_F(ScreenWatcherTest, NothingIsRaisedInTheFrameOfEnablingEvenInLandscape) {
    Screen::SetSize(1280, 720);
    int raised = 0;
    ScreenWatcher& watcher = ScreenWatcher::Instance();
    watcher.OnOrientationChange.Subscribe([&](ScreenOrientation) { ++raised; });
    watcher.OnResolutionChange.Subscribe([&](Resolution, float) { ++raised; });
    StepFrames(1);
    EXPECT_EQ(raised, 0);
    // The starting orientation is stored without an event, so a subscriber that needs it has to
    // read it from the watcher.
    EXPECT_EQ(watcher.orientation, ScreenOrientation::LandscapeLeft);
}

TEST_F(ScreenWatcherTest, ImplausibleDensitiesAreUsedAs150) {
    struct Case {
        float dpi;
        float used;
    };
    // The values 25 and 1000 are still used as they are, while 10 and 2000 are replaced by 150.
    for (const Case c : {Case{10, 150}, Case{2000, 150}, Case{25, 25}, Case{1000, 1000}, Case{326, 326}}) {
        Screen::SetDpi(c.dpi);
        EXPECT_EQ(ScreenInfo::DPI(), c.used) << c.dpi;
    }
    Screen::SetSize(300, 400);
    Screen::SetDpi(100);
    SceneObject::Create("ScreenInfo")->AddComponent<ScreenInfo>();
    // A 3-4-5 triangle: the root of 300² + 400² is 500 pixels, which at 100 dots per inch is 5
    // inches.
    EXPECT_FLOAT_EQ(ScreenInfo::diagonal(), 500.0f);
    EXPECT_FLOAT_EQ(ScreenInfo::diagonalInches(), 5.0f);
    StepFrames(1);
    EXPECT_FALSE(ScreenInfo::ScreenPropertiesChanged());
    // Swapping the sides leaves the diagonal at 500, so this change would be missed by comparing
    // diagonals alone.
    Screen::SetSize(400, 300);
    StepFrames(1);
    EXPECT_TRUE(ScreenInfo::ScreenPropertiesChanged());
}

TEST_F(ScreenWatcherTest, LockRotationFollowsTheLoadedScene) {
    // Empty builders are enough, as the test tells the scenes apart by name alone.
    SceneRegistry::Add("MobileAppMain", [](Scene&) {});
    SceneRegistry::Add("visualizer_ARView", [](Scene&) {});
    SceneRegistry::Add("visualizer_StudioDesktopAndMobile", [](Scene&) {});
    SceneObject* holder = SceneObject::Create("LockRotation");
    holder->AddComponent<LockRotation>();
    // The holder has to survive the scene loads below, or the component would be destroyed with
    // the scene it was created in.
    SceneManager::DontDestroyOnLoad(*holder);
    SceneManager::LoadScene("MobileAppMain");
    StepFrames(1);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    SceneManager::LoadScene("visualizer_StudioDesktopAndMobile");
    StepFrames(1);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::AutoRotation);
    // Loading the AR view must leave this orientation in place, neither returning to portrait nor
    // to automatic rotation.
    LockRotation::Instance()->SetOrientation(ScreenOrientation::LandscapeLeft);
    SceneManager::LoadScene("visualizer_ARView");
    StepFrames(1);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
    holder->SetActive(false);
    // Deactivating the holder gives rotation back at once, with no frame stepped in between.
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::AutoRotation);
}

TEST_F(ScreenWatcherTest, SetStateSwitchesTheMainMenuAndCountsVisits) {
    // The visit counts below are absolute, 1 and then 2, so the test needs a data folder of its
    // own to start from zero.
    UseDataFolder("scene-mode");
    SceneObject* menu = SceneObject::Create("MainMenu");
    menu->AddComponent<RectTransform>();
    Canvas* menuCanvas = menu->AddComponent<Canvas>();
    ScenesController* controller = SceneObject::Create("ScenesController")->AddComponent<ScenesController>();
    controller->mainMenuCanvas = menuCanvas;
    StepFrames(1);
    controller->SetState(SceneMode::Visualizer);
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_EQ(StatsKeeper::statTimesBeenToVisualizer(), 1);
    controller->SetState(SceneMode::MainMenu);
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_TRUE(menuCanvas->enabled());
    // With this flag the menu object stays active in visualizer mode, where it was switched off
    // the first time.
    controller->showListInVisualizer = true;
    controller->SetState(SceneMode::Visualizer);
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_EQ(controller->currentSceneMode, SceneMode::Visualizer);
    // Drops the values held in memory; without it the next check could pass even if nothing had
    // been stored. The switch to the main menu in between adds no visit.
    StatsKeeper::Unload();
    EXPECT_EQ(StatsKeeper::statTimesBeenToVisualizer(), 2);  // stored, read back from the preferences
}

}  // namespace
