/*
 * Tests the bridge between a host app and the viewer scenes with a double on each side. The host
 * double sends the bridge messages and records the calls it makes back, while the studio double
 * records what the bridge asks of the open viewer. A message usually overwrites the bridge's
 * settings record first and then loads, releases or refreshes a scene. Scene changes take effect
 * as frames are stepped, so tests step before they check the active scene. Results of owner
 * actions come back as messages too and end in a studio call or an error text.
 */
#include "bridge/CommunicationWithNative.h"
#include "bridge/EditorNativeSimulator.h"
#include "bridge/StudioController.h"
#include "engine/core/Time.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineTest.h"
#include "tests/support/HostDouble.h"

#include <cstdlib>
#include <optional>

using namespace engine;
using namespace quorrix;
using testing_support::StepFrames;

namespace {

// Records what the bridge asks of the studio controller.
class StudioDouble : public Behaviour, public StudioController {
public:
    // Holds the calls in order, so tests can check sequence as well as presence. Tests clear it
    // when earlier calls would get in the way.
    std::vector<std::string> calls;
    void ApplySettings() override { calls.push_back("ApplySettings"); }
    void InitVisualizer() override { calls.push_back("InitVisualizer"); }
    void ResetPreviousAnimData() override { calls.push_back("ResetPreviousAnimData"); }
    // The argument is written into the entry, so enabling and disabling can be told apart in the
    // list.
    void SetVisualizerEnabled(bool on) override { calls.push_back(on ? "SetVisualizerEnabled(true)" : "SetVisualizerEnabled(false)"); }
    void RestorePreviousAnimation() override { calls.push_back("RestorePreviousAnimation"); }
    void ResumePlay() override { calls.push_back("ResumePlay"); }
    // Leaves no entry in the list but marks the text, so an error message that skipped this
    // preparation is recognised by the absent prefix.
    std::string PrepTextForTMProLinkDisplay(const std::string& text) override { return "<prepared>" + text; }
    void EditScanDescriptionSuccess() override { calls.push_back("EditScanDescriptionSuccess"); }
    void EditScanDescriptionError() override { calls.push_back("EditScanDescriptionError"); }
    void DeleteScanSuccess() override { calls.push_back("DeleteScanSuccess"); }
    void DeleteScanError() override { calls.push_back("DeleteScanError"); }
    void AccessUpdateSuccess() override { calls.push_back("AccessUpdateSuccess"); }
    void ToggleExploreSuccess() override { calls.push_back("ToggleExploreSuccess"); }
    void RenameScanSuccess() override { calls.push_back("RenameScanSuccess"); }
    void RenameScanError() override { calls.push_back("RenameScanError"); }
};

// The two viewer scenes that the targets Studio and AR stand for. The names must match those the
// bridge loads.
constexpr const char* studioScene = "visualizer_StudioDesktopAndMobile";
constexpr const char* arScene = "visualizer_ARView";

class CommunicationWithNativeTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The package id forms the first part of the activity class that host calls are addressed
        // to, as the owner action test checks.
        setenv("QUORRIX_HOST_PACKAGE_ID", "org.example.host", 1);
        // Registered first and so loaded below as index 0, with waiting right behind it as the
        // next scene. Changing the order of these calls would change where the bridge goes when it
        // starts.
        SceneRegistry::Add(CommunicationWithNative::startSceneName, [](Scene&) {
            SceneObject* holder = SceneObject::Create("CommunicationWithNative");
            auto* created = holder->AddComponent<CommunicationWithNative>();
            created->backButtonGO = SceneObject::Create("BackButton", &holder->transform());
            created->labelWarmingUp = SceneObject::Create("LabelWarmingUp", &holder->transform());
        });
        SceneRegistry::Add("waiting", [](Scene&) {});
        SceneRegistry::Add(studioScene, [](Scene&) { SceneObject::Create("studio")->AddComponent<StudioDouble>(); });
        SceneRegistry::Add(arScene, [](Scene&) { SceneObject::Create("ar")->AddComponent<StudioDouble>(); });
        SceneManager::LoadScene(0);
        // Leaves time for the start scene to load and for the bridge to move on from it.
        StepFrames(2);
        // The bridge was created in the start scene and is looked up after the move, so it has to
        // survive that scene change.
        bridge = FindObjectOfType<CommunicationWithNative>();
        ASSERT_NE(bridge, nullptr);
        // Built last because it needs the bridge's object to deliver messages to.
        host.emplace(bridge->sceneObject());
    }
    void TearDown() override {
        // The double is tied to the bridge's object, so it goes before the base class takes the
        // engine down.
        host.reset();
        unsetenv("QUORRIX_HOST_PACKAGE_ID");
        EngineTest::TearDown();
    }
    std::string Active() const { return SceneManager::GetActiveScene()->name(); }
    // Gives null while no viewer scene is loaded, so calls through it are valid only after a
    // switch or load.
    StudioDouble* Studio() const { return FindObjectOfType<StudioDouble>(); }

    std::optional<testing_support::HostDouble> host;
    CommunicationWithNative* bridge = nullptr;
};

TEST_F(CommunicationWithNativeTest, CreationBuildsTheDefaultRecordAndStartMovesOnToTheNextScene) {
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(Active(), "waiting");
    EXPECT_EQ(Time::targetFrameRate(), 60);
    EXPECT_FALSE(bridge->backButtonGO->activeSelf());
    EXPECT_FALSE(bridge->labelWarmingUp->activeSelf());
    // Compares addresses: until another record is handed in, the current settings and the default
    // ones are the same object.
    EXPECT_EQ(&bridge->viewerSettings(), bridge->defaultSettings().get());
    const ViewerSettings& s = bridge->viewerSettings();
    EXPECT_EQ(s.animInputModelFile, CommunicationWithNative::AssetsPath() + "/287354.fbx");
    EXPECT_EQ(s.videoFile, CommunicationWithNative::AssetsPath() + "/287354.mp4");
    EXPECT_EQ(s.animInputRigType, "humanoidQuorrix");
    EXPECT_EQ(s.isARAvailable, "true");
    EXPECT_EQ(s.scanTitle, "Undefined");
    EXPECT_EQ(s.scanUsername, "Undefined");
    EXPECT_EQ(s.scanLikesCount, "-1");
    EXPECT_EQ(s.scanViewsCount, "-1");
    // The flags and counts are texts, so the default is the character 0 and not a number.
    for (const std::string* flag : {&s.isScanLiked, &s.fps, &s.frameCount, &s.frameRotation, &s.is_author,
                                    &s.is_public, &s.is_discovered, &s.warningMultiplePeople})
        EXPECT_EQ(*flag, "0");
    EXPECT_EQ(s.targetVisualizer, "");
    EXPECT_EQ(s.aiversion, "");
    EXPECT_TRUE(s.showVideo);
}

TEST_F(CommunicationWithNativeTest, APrewarmedViewerLoadsHeldAndTheSwitchReleasesItWhateverTheRecordSays) {
    bridge->backButtonGO->SetActive(true);
    // AR is prewarmed on purpose while the record sent later names Studio, which shows that the
    // scene already loading wins over the record's target.
    host->Send("PrewarmVisualizerMessageToUnity", "AR");
    StepFrames(3);
    EXPECT_EQ(Active(), "waiting") << "held back until the switch";
    EXPECT_FALSE(bridge->backButtonGO->activeSelf());
    EXPECT_TRUE(bridge->targetVisualizerWasPrewarmed());
    host->Send("SwitchToVisualizerMessageToUnity", R"({"targetVisualizer":"Studio","scanId":"42"})");
    // The switch uses up the prewarm: the flag falls, and the scan id from the record becomes the
    // last opened one.
    StepFrames(2);
    EXPECT_EQ(Active(), arScene);
    EXPECT_FALSE(bridge->targetVisualizerWasPrewarmed());
    EXPECT_EQ(bridge->lastOpenedScanId, "42");

    // A second switch without a new prewarm loads what its target names.
    host->Send("SwitchToVisualizerMessageToUnity", R"({"targetVisualizer":"Studio"})");
    StepFrames(2);
    EXPECT_EQ(Active(), studioScene);
}

TEST_F(CommunicationWithNativeTest, APrewarmWithAnyOtherTargetLoadsTheStudioAndASwitchWithoutTargetKeepsIt) {
    // Only the exact text AR selects the other viewer, so an empty target and the lower-case ar
    // both end in the studio.
    for (const char* target : {"", "Studio", "ar"}) {
        host->Send("PrewarmVisualizerMessageToUnity", target);
        // This record has no target. Keys that are absent keep their value, so the prewarm's
        // target must still be in the settings afterwards.
        host->Send("SwitchToVisualizerMessageToUnity", R"({"scanId":"7"})");
        StepFrames(2);
        EXPECT_EQ(Active(), studioScene) << target;
        EXPECT_EQ(bridge->viewerSettings().targetVisualizer, target);
        // Returns to the neutral scene, otherwise the next round would find the studio active
        // before its switch had done anything.
        SceneManager::LoadScene("waiting");
        StepFrames(1);
    }
}

TEST_F(CommunicationWithNativeTest, ASwitchWithoutPrewarmLoadsTheSceneItsTargetNames) {
    // Without a prewarm there is no fallback: an empty target or one in the wrong letter case
    // loads nothing, although its record is still taken over.
    const std::pair<const char*, const char*> cases[] = {{"Studio", studioScene}, {"AR", arScene},
                                                         {"", "waiting"}, {"studio", "waiting"}};
    for (const auto& [target, scene] : cases) {
        SceneManager::LoadScene("waiting");
        StepFrames(1);
        host->Send("SwitchToVisualizerMessageToUnity",
                  std::string(R"({"scanTitle":"T","targetVisualizer":")") + target + "\"}");
        StepFrames(2);
        EXPECT_EQ(Active(), scene) << target;
        // The title arrives in all four cases, including the two in which the scene stays as it
        // was.
        EXPECT_EQ(bridge->viewerSettings().scanTitle, "T");
    }
}

TEST_F(CommunicationWithNativeTest, AnUpdateWithNoViewerOpenOnlyOverwritesTheRecord) {
    bridge->backButtonGO->SetActive(true);
    host->Send("UpdateVisualizerSettings", R"({"scanTitle":"Renamed"})");
    StepFrames(2);
    EXPECT_EQ(bridge->viewerSettings().scanTitle, "Renamed");
    // The update carried the title alone, so the user name keeps its default.
    EXPECT_EQ(bridge->viewerSettings().scanUsername, "Undefined");
    EXPECT_EQ(Active(), "waiting");
    EXPECT_TRUE(bridge->backButtonGO->activeSelf()) << "the update leaves the back button alone";

    host->Send("SwitchToVisualizerMessageToUnity", R"({"targetVisualizer":"Studio"})");
    StepFrames(2);
    // Opening the viewer may have left calls of its own, and the comparison below is for the whole
    // list.
    Studio()->calls.clear();
    host->Send("UpdateVisualizerSettings", R"({"scanTitle":"Again"})");
    StepFrames(1);
    EXPECT_EQ(Studio()->calls, std::vector<std::string>{"ApplySettings"});
}

TEST_F(CommunicationWithNativeTest, UnreadableSettingsEndTheHandlerWithoutLoadOrChange) {
    // The record as text makes one comparison cover all the fields that are written to it.
    const std::string before = bridge->viewerSettings().ToJson();
    // Two ways to be unreadable: this text breaks off in the middle, and the next is valid but has
    // a number where the record holds a text. Neither may leave a partial change, such as a target
    // without a scan id.
    host->Send("SwitchToVisualizerMessageToUnity", R"({"targetVisualizer":"Studio","scanId":)");
    host->Send("UpdateVisualizerSettings", R"({"scanId":12})");
    StepFrames(2);
    EXPECT_EQ(Active(), "waiting");
    EXPECT_EQ(bridge->viewerSettings().ToJson(), before);
    EXPECT_TRUE(Logged("SwitchToVisualizerMessageToUnity: the viewer settings could not be read"));
    EXPECT_TRUE(Logged("UpdateVisualizerSettings: the viewer settings could not be read"));
}

// A host record or result is echoed to the label and the error message, but not a huge one whole.
TEST_F(CommunicationWithNativeTest, HugeHostTextIsEchoedCut) {
    bridge->messageLabel = SceneObject::Create("MessageLabel")->AddComponent<Text>();
    // With 16 bytes of key and punctuation around it, the record is 10,000,016 bytes long. The
    // label keeps 4,096 of them and reports 9,995,920 as cut.
    const std::string title(10'000'000, 't');
    const std::string record = R"({"scanTitle":")" + title + R"("})";
    host->Send("UpdateVisualizerSettings", record);
    StepFrames(1);
    EXPECT_EQ(bridge->viewerSettings().scanTitle, title) << "the record itself is kept whole";
    EXPECT_EQ(bridge->messageLabel->text, "UpdateVisualizerSettings\n" + record.substr(0, 4096) + " [" +
                                              std::to_string(record.size() - 4096) + " more bytes cut]");

    // A result is shown only when a studio controller is present, so one has to be open before the
    // long result is sent.
    host->Send("SwitchToVisualizerMessageToUnity", R"({"targetVisualizer":"Studio"})");
    StepFrames(2);
    logLines.clear();
    host->Send("accessUpdate", title);
    // The text is never closed, so reading it fails, and the failure must not bring the whole
    // input into the log.
    host->Send("UpdateVisualizerSettings", R"({"scanId":")" + title);
    StepFrames(1);
    // Here the title is sent bare, so the cut part is 10,000,000 - 4,096 = 9,995,904 bytes. The
    // preparation mark comes before the kept text and does not count.
    EXPECT_TRUE(Logged("Message \"Error\": <prepared>" + title.substr(0, 4096) + " [9995904 more bytes cut]"));
    EXPECT_TRUE(Logged("UpdateVisualizerSettings: the viewer settings could not be read"));
    // Checks all lines logged since the clear, so a full copy of the input cannot slip in through
    // some other message.
    for (const std::string& line : logLines) EXPECT_LT(line.size(), 10'000u);
}

// One host answer with what should follow from it: a studio call, an error message or neither.
struct ResultCase {
    const char* message;
    const char* result;
    const char* studioCall;   // "" for none
    const char* shownBody;    // "" for no "Error" message
};

TEST_F(CommunicationWithNativeTest, HostResultsReachTheStudioOrTheErrorMessage) {
    // Excerpt, delete and rename know exactly success and error and ignore other words, even
    // Error. The access and explore updates have no error call on the studio, so whatever is not
    // success is shown to the user as text.
    const ResultCase cases[] = {
        {"scanExcerpt", "success", "EditScanDescriptionSuccess", ""},
        {"scanExcerpt", "error", "EditScanDescriptionError", ""},
        {"scanExcerpt", "Error", "", ""},
        {"deleteScan", "success", "DeleteScanSuccess", ""},
        {"deleteScan", "error", "DeleteScanError", ""},
        {"deleteScan", "", "", ""},
        {"renameScan", "success", "RenameScanSuccess", ""},
        {"renameScan", "error", "RenameScanError", ""},
        {"renameScan", "failed", "", ""},
        {"accessUpdate", "success", "AccessUpdateSuccess", ""},
        {"accessUpdate", "error", "", "<prepared>error"},
        {"accessUpdate", "See https://x.test", "", "<prepared>See https://x.test"},
        {"exploreUpdate", "success", "ToggleExploreSuccess", ""},
        {"exploreUpdate", "error", "", "<prepared>error"},
    };
    host->Send("SwitchToVisualizerMessageToUnity", R"({"targetVisualizer":"Studio"})");
    StepFrames(2);
    for (const ResultCase& c : cases) {
        Studio()->calls.clear();
        logLines.clear();
        host->Send(c.message, c.result);
        StepFrames(1);
        // Tests the first character, so an empty name becomes an empty list, and a call that
        // should not happen makes the comparison fail.
        const std::vector<std::string> expected = *c.studioCall ? std::vector<std::string>{c.studioCall}
                                                                : std::vector<std::string>{};
        EXPECT_EQ(Studio()->calls, expected) << c.message << " " << c.result;
        // With an empty body the search text is just the start of an error message. It then
        // matches one with any content, and the check demands that there is none.
        EXPECT_EQ(Logged(std::string("Message \"Error\": ") + c.shownBody), *c.shownBody != 0)
            << c.message << " " << c.result;
        EXPECT_FALSE(Logged("skipped")) << c.message;
    }
}

TEST_F(CommunicationWithNativeTest, ResultsWithoutAStudioControllerAreIgnored) {
    // The fixture leaves the waiting scene active, so there is no controller to answer. Even
    // access and explore errors, which would otherwise be shown, must be dropped quietly.
    for (const char* message : {"scanExcerpt", "deleteScan", "renameScan", "accessUpdate", "exploreUpdate"})
        host->Send(message, "error");
    StepFrames(1);
    EXPECT_FALSE(Logged("Message \"Error\""));
    EXPECT_FALSE(Logged("skipped"));
}

TEST_F(CommunicationWithNativeTest, OwnerActionsCallTheHostActivityWithTheirArgumentsInOrder) {
    // Liking and sharing take their values from the record, so it is filled first. The remaining
    // actions pass on the arguments they are given.
    ASSERT_TRUE(engine::OverwriteFromJson(R"({"scanId":"287354","selectedMeshName":"Robot","showVideo":false})",
                                           bridge->viewerSettings()));
    bridge->TogglePostLiked();
    bridge->EditScanDescription("1", "new text");
    bridge->DeleteScan("2");
    bridge->AccessUpdate("3", true);
    bridge->AccessUpdate("3", false);
    bridge->ToggleExplore("4");
    // The quotes inside the title must reach the host unharmed, which an unescaped argument list
    // would not manage.
    bridge->RenamScan("5", "Title \"quoted\"");
    bridge->SharePost();
    // Argument types matter here: the privacy setting travels as a real boolean, while sharing
    // sends the video flag as the text false.
    const nlohmann::json expected = nlohmann::json::parse(R"([
        {"call":"rateScan","args":["287354"]},
        {"call":"editDescription","args":["1","new text"]},
        {"call":"deleteScan","args":["2"]},
        {"call":"setUploadPrivacy","args":["3",true]},
        {"call":"setUploadPrivacy","args":["3",false]},
        {"call":"toggleExplorePrivacy","args":["4"]},
        {"call":"renameScan","args":["5","Title \"quoted\""]},
        {"call":"openShareScreen","args":["Robot","false"]}])");
    const auto calls = host->calls();
    // Stops on a wrong number of calls, because the loop below indexes both lists together.
    ASSERT_EQ(calls.size(), expected.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i]["call"], expected[i]["call"]);
        EXPECT_EQ(calls[i]["class"], "org.example.host.UnityHolderActivity");
        EXPECT_EQ(calls[i]["args"], expected[i]["args"]);
    }
}

TEST_F(CommunicationWithNativeTest, HideUnitySideAsksTheHostToHideAndQuits) {
    // Set to false first, so the true found afterwards must come from hiding.
    bridge->isFirstUserInactivity = false;
    bridge->HideUnitySide();
    EXPECT_TRUE(bridge->isFirstUserInactivity);
    ASSERT_EQ(host->calls().size(), 1u);
    // The entire line is compared, which also proves that the call carries an empty argument list
    // and not a missing one.
    EXPECT_EQ(host->callLines()[0], R"({"call":"hideUnityView","class":"org.example.host.UnityHolderActivity","args":[]})");
    // Only a request is visible here: the loop is asked to quit and the test goes on.
    EXPECT_TRUE(FrameLoop::quitRequested());
}

TEST_F(CommunicationWithNativeTest, AFailedHostCallIsLoggedAndAnswersTheStudioWithError) {
    host->Send("SwitchToVisualizerMessageToUnity", R"({"targetVisualizer":"Studio","scanId":"9"})");
    StepFrames(2);
    Studio()->calls.clear();
    // From here on host calls fail. No frame is stepped until the checks, so each failure has to
    // be answered within the call itself.
    host->SetUnreachable(true);
    // Kept to show that a failed action changes nothing in the record, a failed like included.
    const std::string record = bridge->viewerSettings().ToJson();
    bridge->TogglePostLiked();
    bridge->RenamScan("9", "t");
    bridge->DeleteScan("9");
    bridge->EditScanDescription("9", "d");
    bridge->AccessUpdate("9", true);
    EXPECT_TRUE(Logged("Host call rateScan failed: the host double is unreachable"));
    EXPECT_TRUE(Logged("Host call renameScan failed"));
    // The order follows the calls above. The like has no error call and is only logged, and the
    // access update ends in the error message checked next.
    const std::vector<std::string> expected = {"RenameScanError", "DeleteScanError", "EditScanDescriptionError"};
    EXPECT_EQ(Studio()->calls, expected);
    EXPECT_TRUE(Logged("Message \"Error\": <prepared>error"));
    EXPECT_EQ(bridge->viewerSettings().ToJson(), record);
    EXPECT_EQ(bridge->lastOpenedScanId, "9");
    EXPECT_FALSE(bridge->CallAndroidMethod("rateScan", {std::string("9")})) << "instance calls do not exist";
}

TEST_F(CommunicationWithNativeTest, TheDelayedBackButtonShowsAfterItsDelayUnlessHidden) {
    bridge->ShowBackButtonAfterDelay(0.5);
    // 20 steps of 0.02 are 0.4 seconds, short of the 0.5 asked for. Ten more make 0.6 and bring
    // the button up.
    StepFrames(20, 0.02);
    EXPECT_FALSE(bridge->backButtonGO->activeSelf());
    StepFrames(10, 0.02);
    EXPECT_TRUE(bridge->backButtonGO->activeSelf());

    bridge->SetBackButtonEnabled(false);
    bridge->ShowBackButtonAfterDelay(0.5);
    // The prewarm hides the back button while its delay is still running. 1.2 seconds later, well
    // past the delay, it must still be hidden, so a hide also has to cancel the wait.
    host->Send("PrewarmVisualizerMessageToUnity", "Studio");
    StepFrames(60, 0.02);
    EXPECT_FALSE(bridge->backButtonGO->activeSelf());
}

TEST_F(CommunicationWithNativeTest, TheWarmingUpLabelHidesOnEverySceneLoad) {
    bridge->SetWarmingUpMessageEnabled(true);
    EXPECT_TRUE(bridge->labelWarmingUp->activeSelf());
    // The scene is loaded directly and not by a host message, so the label has to react to the
    // load itself.
    SceneManager::LoadScene(studioScene);
    StepFrames(1);
    EXPECT_FALSE(bridge->labelWarmingUp->activeSelf());
}

TEST_F(CommunicationWithNativeTest, TheInProcessUpdateRestartsADifferentScanAndResumesTheSameOne) {
    SceneManager::LoadScene(studioScene);
    StepFrames(1);
    // Differs from the scan id handed in below, which makes the first update count as a new scan.
    bridge->lastOpenedScanId = "1";
    auto other = std::make_shared<ViewerSettings>();
    other->scanId = "2";
    bridge->UpdateVisualizerSettings(other, true);
    // This form of the update adopts the given object itself and does not copy from it, so the
    // addresses must match.
    EXPECT_EQ(&bridge->viewerSettings(), other.get());
    EXPECT_EQ(bridge->lastOpenedScanId, "2");
    // A different scan is initialised from the start. Old animation data goes first and play
    // resumes last, after the settings are applied and the visualizer is on.
    std::vector<std::string> expected = {"ResetPreviousAnimData", "ApplySettings", "SetVisualizerEnabled(true)",
                                         "InitVisualizer", "ResumePlay"};
    EXPECT_EQ(Studio()->calls, expected);

    Studio()->calls.clear();
    bridge->UpdateVisualizerSettings(other, true);
    // The first update made 2 the last opened scan. The same record now restores the earlier
    // animation where a new scan would be initialised.
    expected = {"ResetPreviousAnimData", "ApplySettings", "SetVisualizerEnabled(true)", "RestorePreviousAnimation",
                "ResumePlay"};
    EXPECT_EQ(Studio()->calls, expected);

    Studio()->calls.clear();
    bridge->UpdateVisualizerSettings(other, false);
    // With false as the second argument the settings are applied and playback is left alone.
    EXPECT_EQ(Studio()->calls, std::vector<std::string>{"ApplySettings"});
    // Adopting a record replaces the current one only, and the defaults remain an object of their
    // own.
    EXPECT_NE(bridge->defaultSettings().get(), other.get());
}

TEST_F(CommunicationWithNativeTest, LoadVisualizerAddsTheStudioOnlyWhenItIsNotLoaded) {
    auto settings = std::make_shared<ViewerSettings>();
    // The first request returns something to follow the load with. Once the studio is loaded, the
    // same request returns null and adds no second copy.
    ASSERT_NE(bridge->LoadVisualizer(settings), nullptr);
    StepFrames(1);
    EXPECT_NE(SceneManager::GetSceneByName(studioScene), nullptr);
    EXPECT_NE(SceneManager::GetSceneByName("waiting"), nullptr) << "additive";
    EXPECT_EQ(bridge->LoadVisualizer(settings), nullptr);
}

TEST_F(CommunicationWithNativeTest, TheHostSimulatorSwitchesWithItsDemonstrationRecordAndLoadsNothing) {
    for (const RigType rig : {RigType::Gen3, RigType::Gen2}) {
        // Adding the component and stepping one frame is enough: the simulator sends its record
        // without any host message.
        auto* simulator = SceneObject::Create("simulator")->AddComponent<EditorNativeSimulator>();
        simulator->inputRig = rig;
        StepFrames(1);
        const ViewerSettings& s = bridge->viewerSettings();
        const bool gen3 = rig == RigType::Gen3;
        // Gen3 and Gen2 use different model files and version texts, while the latest version is
        // v3.0.0 for both.
        EXPECT_EQ(s.animInputModelFile,
                  CommunicationWithNative::AssetsPath() + (gen3 ? "/17_reconstructed.amc.fbx" : "/287354.fbx"));
        EXPECT_EQ(s.aiversion, gen3 ? "v3.0.0" : "v2.6.8");
        EXPECT_EQ(s.latestaiversion, "v3.0.0");
        EXPECT_EQ(s.scanId, "287354");
        EXPECT_EQ(s.is_author, "1");
        EXPECT_EQ(s.is_public, "1");
        EXPECT_EQ(s.is_discovered, "1");
        EXPECT_EQ(s.isScanLiked, "0");
        EXPECT_EQ(bridge->lastOpenedScanId, "287354");
        // The record is taken over as in a switch, down to the last opened scan id, but no viewer
        // scene follows.
        EXPECT_EQ(Active(), "waiting");
        // Removed so that the next round's record can only come from its own simulator.
        SceneObject::Destroy(simulator->sceneObject());
    }
}

TEST_F(CommunicationWithNativeTest, ANewScanReadsItsOwnAIVersionWhileUpdatesOfOneScanKeepIt) {
    host->Send("SwitchToVisualizerMessageToUnity", R"({"targetVisualizer":"Studio","scanId":"1","aiversion":"v3.0.0"})");
    StepFrames(2);
    // This also matters as a step: it reads the version for scan 1 for the first time, and that
    // result is what the later update must not change.
    ASSERT_EQ(bridge->viewerSettings().RigVersion(), RigType::Gen3);
    host->Send("UpdateVisualizerSettings", R"({"aiversion":"2.6.8"})");
    StepFrames(1);
    EXPECT_EQ(bridge->viewerSettings().RigVersion(), RigType::Gen3) << "one scan's version is read once";
    // A new scan id makes the version be read again, so 2.6.8 now gives Gen2. The text is
    // understood without the leading v that the first record had.
    host->Send("SwitchToVisualizerMessageToUnity", R"({"targetVisualizer":"Studio","scanId":"2","aiversion":"2.6.8"})");
    StepFrames(2);
    EXPECT_EQ(bridge->viewerSettings().RigVersion(), RigType::Gen2) << "another scan brings its own version";
}

}  // namespace
