/*
 * Checks how the visualizer hub loads, switches and unloads its setup scenes, which events it
 * raises on the way and what it logs when a request changes nothing. The fixture subscribes to the
 * hub's events and writes each as a line into one list, so a single comparison covers both content
 * and order. Loads and unloads complete in a later frame, so the tests step frames between a
 * request and its check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRegistry.h"
#include "tests/support/EngineTest.h"
#include "viewer/visualizer/ARView.h"
#include "viewer/visualizer/VisualizerController.h"
#include "viewer/visualizer/VisualizerListener.h"

namespace {

using quorrix::SceneInfo;
using quorrix::VisualizerController;
using quorrix::VisualizerSetup;
using engine::LoadSceneMode;

// A hub over empty setup scenes, with every event it raises written down in order.
class VisualizerControllerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The hub knows five scene names but only these have builders. Other setups can be set on
        // the hub, as the listener test does with Studio, but not loaded here.
        engine::SceneRegistry::SetBuildOrder({{"menu", [](engine::Scene&) {}},
                                              {"setup_lightweight", [](engine::Scene&) {}},
                                              {"setup_ar", [](engine::Scene&) {}}});
        // A scene from outside the hub is open from the start, so the tests can see that an
        // additive load leaves it alone.
        engine::SceneManager::LoadScene("menu");
        testing_support::StepFrames(1);
        hub = std::make_unique<VisualizerController>(
            std::array<std::string, 5>{"setup_lightweight", "setup_onprem", "setup_studio", "setup_ar", "setup_vr"},
            VisualizerSetup::None);
        // Several tests look for the hub's messages in the log, so it is set to log at every
        // level.
        hub->debugLevel = quorrix::DebugLevel::All;
        hub->OnLoadedVisualizer.Subscribe([this](VisualizerSetup setup, const VisualizerController::Scan& scan) {
            // The suffix records whether the hub held a scan when the setup finished loading.
            events.push_back(std::string("Loaded ") + quorrix::SetupName(setup) + (scan ? " scan" : ""));
        });
        hub->OnUnloadedVisualizer.Subscribe([this](VisualizerSetup setup) {
            // Also notes what the hub reports as loaded while the event runs. The expected line
            // names the same setup twice: subscribers are told before the hub clears its loaded
            // setup.
            events.push_back(std::string("Unloaded ") + quorrix::SetupName(setup) + " loaded " +
                             quorrix::SetupName(hub->LoadedSetup()));
        });
        hub->OnSetSetup.Subscribe([this](VisualizerSetup setup) { events.push_back(std::string("SetSetup ") + quorrix::SetupName(setup)); });
        hub->OnSetScene.Subscribe([this](const VisualizerController::Scan&) { events.push_back("SetScene"); });
        hub->OnUnloadStart.Subscribe([this] { events.push_back("UnloadStart"); });
        hub->OnLoadStart.Subscribe([this] { events.push_back("LoadStart"); });
        hub->OnBackButton.Subscribe([this] { events.push_back("BackButton"); });
    }
    void TearDown() override {
        hub.reset();
        EngineTest::TearDown();
    }

    // Each call makes a new record, so two results with the same content are still different
    // objects to the hub.
    static std::shared_ptr<SceneInfo> Scan() {
        return *SceneInfo::CreateFromJson(R"({"video_url":"https://127.0.0.1/v.mp4"})");
    }
    static bool SceneLoaded(const char* name) { return engine::SceneManager::GetSceneByName(name) != nullptr; }

    std::unique_ptr<VisualizerController> hub;
    std::vector<std::string> events;
};

TEST_F(VisualizerControllerTest, OpeningAScanAndGoingBackRaisesTheEventsInOrder) {
    hub->SetVisualizerScene(Scan());
    auto load = hub->LoadVisualizerAsync(VisualizerSetup::Lightweight, LoadSceneMode::Additive);
    ASSERT_TRUE(load);
    // The request alone does not count as loaded; that changes in the next frame, when the
    // operation is done.
    EXPECT_FALSE(hub->IsLoaded());
    testing_support::StepFrames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_TRUE(hub->IsLoaded());
    EXPECT_TRUE(SceneLoaded("menu") && SceneLoaded("setup_lightweight"));

    // The back event is recorded first, and the test asks for the unload in a call of its own.
    hub->TriggerBackButton();
    ASSERT_TRUE(hub->UnloadVisualizerAsync());
    testing_support::StepFrames(1);
    EXPECT_FALSE(SceneLoaded("setup_lightweight"));
    EXPECT_EQ(hub->LoadedSetup(), VisualizerSetup::None);
    // The load request raises SetSetup by itself, before LoadStart; the test does not set the
    // setup separately.
    EXPECT_EQ(events, (std::vector<std::string>{"SetScene", "SetSetup Lightweight", "LoadStart", "Loaded Lightweight scan",
                                                "BackButton", "UnloadStart", "Unloaded Lightweight loaded Lightweight"}));
}

TEST_F(VisualizerControllerTest, SwitchingSetupsUnloadsTheLoadedOneFirst) {
    hub->LoadVisualizer(VisualizerSetup::Lightweight, LoadSceneMode::Additive);
    testing_support::StepFrames(1);
    // Drops the events of the first load, so the list below holds the switch alone.
    events.clear();
    quorrix::ARView* button = engine::SceneObject::Create("ARButton")->AddComponent<quorrix::ARView>();
    button->visualizerController = hub.get();
    button->OpenARScene();
    // Two frames, because a switch is an unload followed by a load.
    testing_support::StepFrames(2);
    EXPECT_TRUE(SceneLoaded("setup_ar"));
    EXPECT_FALSE(SceneLoaded("setup_lightweight"));
    // SetSetup AR comes after the unloaded event, so the hub keeps its old setup until that scene
    // is gone. There is no scan suffix because this test sets no scan.
    EXPECT_EQ(events, (std::vector<std::string>{"UnloadStart", "Unloaded Lightweight loaded Lightweight", "SetSetup AR",
                                                "LoadStart", "Loaded AR"}));
    EXPECT_TRUE(Logged("Visualizer has the Lightweight setup loaded, and needs to unload that first"));

    // The same call works as a toggle: with AR loaded it leads back to the lightweight setup.
    button->OpenARScene();
    testing_support::StepFrames(2);
    EXPECT_EQ(hub->LoadedSetup(), VisualizerSetup::Lightweight);
    EXPECT_FALSE(SceneLoaded("setup_ar"));
}

TEST_F(VisualizerControllerTest, RepeatedRequestsOnlyWarn) {
    const std::shared_ptr<SceneInfo> scan = Scan();
    hub->SetVisualizerScene(scan);
    hub->LoadVisualizer(VisualizerSetup::Lightweight, LoadSceneMode::Additive);
    testing_support::StepFrames(1);
    events.clear();

    hub->SetVisualizerScene(scan);
    // A request for the setup that is already loaded starts nothing and returns null, so callers
    // must be ready for a null operation.
    EXPECT_EQ(hub->LoadVisualizerAsync(VisualizerSetup::Lightweight, LoadSceneMode::Additive), nullptr);
    testing_support::StepFrames(1);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(Logged("Visualizer tried to update its loaded scan to the same value: Scene:\n-  ID: 0"));
    EXPECT_TRUE(Logged("Visualizer tried to update its setup to the same value: Lightweight"));
    EXPECT_TRUE(Logged("Visualizer tried to load the current active scene"));
    // The menu and one lightweight scene; a repeated load must not add a second copy.
    EXPECT_EQ(engine::SceneManager::sceneCount(), 2);

    // A new record with equal content does raise the event, so sameness goes by object and not by
    // content.
    hub->SetVisualizerScene(Scan());
    EXPECT_EQ(events, std::vector<std::string>{"SetScene"});
}

TEST_F(VisualizerControllerTest, UnloadingWithNothingLoadedWarnsAndOtherScenesAreIgnored) {
    EXPECT_EQ(hub->UnloadVisualizerAsync(), nullptr);
    EXPECT_TRUE(Logged("Visualizer tried to unload its scene while it wasn't loaded"));
    // Choosing a setup raises its event but loads no scene.
    hub->SetVisualizerSetup(VisualizerSetup::Lightweight);
    // This scene is opened past the hub and is not the one of its current setup, so neither its
    // loading nor the menu's unloading may raise a hub event.
    engine::SceneManager::LoadScene("setup_ar", LoadSceneMode::Additive);
    testing_support::StepFrames(1);
    engine::SceneManager::UnloadSceneAsync("menu");
    testing_support::StepFrames(1);
    EXPECT_EQ(events, std::vector<std::string>{"SetSetup Lightweight"});
    EXPECT_EQ(hub->LoadedSetup(), VisualizerSetup::None);
}

TEST_F(VisualizerControllerTest, RequestingNoneWarnsAfterUnloadingTheLoadedSetup) {
    hub->LoadVisualizer(VisualizerSetup::Lightweight, LoadSceneMode::Additive);
    testing_support::StepFrames(1);
    events.clear();
    // None has no scene. The loaded setup is still unloaded and the new setup announced, but there
    // is no LoadStart; the hub warns instead.
    hub->LoadVisualizer(VisualizerSetup::None, LoadSceneMode::Additive);
    testing_support::StepFrames(2);
    EXPECT_FALSE(SceneLoaded("setup_lightweight"));
    EXPECT_EQ(events, (std::vector<std::string>{"UnloadStart", "Unloaded Lightweight loaded Lightweight", "SetSetup None"}));
    EXPECT_TRUE(Logged("Visualizer tried to load the current active scene"));
}

TEST_F(VisualizerControllerTest, ForceUpdateSendsTheLoadedEventOncePerLoad) {
    hub->LoadVisualizer(VisualizerSetup::Lightweight, LoadSceneMode::Additive);
    // No frame has run since the load request, so the first call sends the loaded event early and
    // the second adds nothing. The finished load sends it once more, and the call after that is
    // again without effect, which makes two.
    hub->ForceUpdate();
    hub->ForceUpdate();
    testing_support::StepFrames(1);
    hub->ForceUpdate();
    EXPECT_EQ(std::count(events.begin(), events.end(), "Loaded Lightweight"), 2) << "once forced, once loaded";
}

TEST_F(VisualizerControllerTest, TheListenerRelaysEveryEventWhileItLives) {
    engine::SceneObject* object = engine::SceneObject::Create("Listener");
    // Inactive until the hub is set, so the listener has something to subscribe to when it is
    // activated.
    object->SetActive(false);
    auto* listener = object->AddComponent<quorrix::VisualizerListener>();
    listener->visualizer = hub.get();
    object->SetActive(true);
    std::vector<std::string> relayed;
    listener->onSetSound.Subscribe([&](bool on) { relayed.push_back(on ? "sound on" : "sound off"); });
    listener->onSetVideo.Subscribe([&](bool on) { relayed.push_back(on ? "video on" : "video off"); });
    listener->onBackButton.Subscribe([&] { relayed.push_back("back"); });
    listener->onSetSetup.Subscribe([&](VisualizerSetup setup) { relayed.push_back(quorrix::SetupName(setup)); });
    hub->SetSound(false);
    hub->SetVideo(true);
    hub->TriggerBackButton();
    hub->SetVisualizerSetup(VisualizerSetup::Studio);
    EXPECT_EQ(relayed, (std::vector<std::string>{"sound off", "video on", "back", "Studio"}));

    engine::SceneObject::Destroy(object);
    // Steps a frame so that the destroyed listener is gone before the next event.
    testing_support::StepFrames(1);
    hub->TriggerBackButton();
    // The count stays at the four events relayed earlier, so the last back event no longer reached
    // the listener.
    EXPECT_EQ(relayed.size(), 4u);
}

}  // namespace
