/*
 * Opens the studio scene the way the host does, with a JSON record sent to the bridge, and checks
 * what the viewer shows afterwards. A shared fixture makes a test video once per suite, builds the
 * bridge and a readable modal, and Switch sends a record and steps a few frames. The tests then
 * follow the data onwards: video frame to clip time, clip to scan skeleton, skeleton to
 * characters. Others cover the loading cover, re-import, leaving, the switch to AR, the choice of
 * rig by version, bad file paths and the idle fade. Time advances only through stepped frames, so
 * frame counts and durations matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "bridge/CommunicationWithNative.h"
#include "overlays/ModalCanvas.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObject.h"
#include "motion/retarget/LiveHumanoidReTargetingMultipleTargets.h"
#include "motion/retarget/ModelsInfo.h"
#include "scenes/viewer/BuildOrder.h"
#include "tests/engine/video/TempFolder.h"
#include "tests/support/EngineTest.h"
#include "tests/support/ScanLimbs.h"
#include "tests/viewer/studio/StudioTestVideo.h"
#include "viewer/studio/EnvironmentManager.h"
#include "viewer/studio/PlaybackController.h"
#include "viewer/studio/ResizeVideoContainer.h"

namespace {

using quorrix::PlaybackController;
using testing_support::AngleDegrees;
using testing_support::StepFrames;
using testing_support::kScanLimbs;
using testing_support::LimbDirection;
using testing_support::ScanLimb;

const std::string kScan = std::string(QUORRIX_FIXTURES_DIR) + "/isaacgymenvs-cmu/49_08_cmu.fbx";


// Inactive nodes are included and the walk order is kept, so two calls on the same hierarchy can
// be compared index by index.
std::vector<glm::quat> LocalRotations(const engine::SceneObject& root) {
    std::vector<glm::quat> rotations;
    for (auto* node : root.GetComponentsInChildren<engine::Transform>(true)) rotations.push_back(node->localRotation());
    return rotations;
}

// The nodes under `root` whose pose the scene's hand rig sets in place of the clip's.
std::vector<bool> HandRigFingers(const engine::SceneObject& root, const quorrix::LiveHumanoidReTargetingMultipleTargets& retargeter) {
    // Uses the same traversal as LocalRotations, so entry i here describes rotation i there. Nodes
    // are matched to the hand rig by name.
    std::vector<bool> fingers;
    for (auto* node : root.GetComponentsInChildren<engine::Transform>(true))
        fingers.push_back(std::any_of(retargeter.transformMapItemsHands.begin(), retargeter.transformMapItemsHands.end(),
                                      [node](const auto& item) { return item.referenceTransformName == node->sceneObject().name(); }));
    return fingers;
}

// The studio scene opened by the host bridge with a modal layer whose texts the tests read.
class StudioViewerTest : public testing_support::EngineTest {
protected:
    // The video is made once because the tests only read it. The result is stored instead of
    // asserted here, and SetUp checks it, so a missing video fails each test with a clear message.
    static void SetUpTestSuite() {
        folder_ = std::make_unique<engine::test::TempFolder>();
        video_ = folder_->File("scan.mp4");
        videoMade_ = studio_test::MakeScanVideo(video_);
        emptyFile_ = folder_->File("empty.fbx");
        std::ofstream(emptyFile_).close();
    }
    static void TearDownTestSuite() { folder_.reset(); }

    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(videoMade_) << "ffmpeg could not make the test video";
        // The scenes must be registered before a test sends its record, since the bridge opens one
        // of them by way of that message.
        quorrix::RegisterScenes();
        bridge_ = engine::SceneObject::Create("CommunicationWithNative")->AddComponent<quorrix::CommunicationWithNative>();
        engine::SceneObject* modalObject = engine::SceneObject::Create("ModalCanvas");
        auto* modal = modalObject->AddComponent<quorrix::ModalCanvas>();
        header_ = engine::NewUiObject("Header", &modalObject->transform()).sceneObject().AddComponent<engine::Text>();
        body_ = engine::NewUiObject("Body", &modalObject->transform()).sceneObject().AddComponent<engine::Text>();
        modal->messageHeader = header_;
        modal->messageDescription = body_;
    }

    // A complete record that opens without errors. Tests that need a fault or another scan change
    // single fields of it.
    static nlohmann::json GoodScan(const std::string& version) {
        return {{"targetVisualizer", "Studio"}, {"scanId", "7"}, {"aiversion", version},
                {"animInputModelFile", kScan}, {"videoFile", video_}};
    }

    // Opens the studio on the record and lets it come up and start the video.
    PlaybackController* Switch(const nlohmann::json& record) {
        // The record goes in as JSON text, as the host would send it. The returned instance can be
        // null when no studio came up, so callers check it before use.
        bridge_->SwitchToVisualizerMessageToUnity(record.dump());
        StepFrames(3);
        return PlaybackController::instance();
    }

    static inline std::unique_ptr<engine::test::TempFolder> folder_;
    static inline std::string video_;
    static inline std::string emptyFile_;
    static inline bool videoMade_ = false;
    quorrix::CommunicationWithNative* bridge_ = nullptr;
    engine::Text* header_ = nullptr;
    engine::Text* body_ = nullptr;
};

TEST_F(StudioViewerTest, TheScanClipFollowsTheVideoFrameAndTheCharactersFollowTheClip) {
    PlaybackController* controller = Switch(GoodScan("3.0.0"));
    ASSERT_NE(controller, nullptr);
    ASSERT_FALSE(controller->isARScene);
    engine::VideoPlayer& video = controller->videoPlayer->player();
    ASSERT_TRUE(video.IsPlaying());
    engine::Animation* clip = controller->loadedInAnimation();
    ASSERT_NE(clip, nullptr);
    engine::AnimationState* state = clip->states().front();
    engine::SceneObject& scan = *controller->loadedObject();
    auto* models = engine::FindObjectOfType<quorrix::ModelsInfo>();
    ASSERT_EQ(controller->currentlySelectedModelIndex, quorrix::ModelsInfo::kDefaultGen3Model);
    const auto& animators = models->modelItems[quorrix::ModelsInfo::kDefaultGen3Model].modelAnimators;
    ASSERT_GE(animators.size(), 2u);

    std::vector<glm::vec3> firstDirections;
    for (const std::int64_t k : {30, 100}) {
        video.SetFrame(k);
        // A zero time step lets the controller react to the new frame without the clock moving
        // playback past k, which the next assertion confirms.
        StepFrames(1, 0.0);
        ASSERT_EQ(video.Frame(), k);

        // The pose on the scan skeleton is the clip's at k / frameCount x length.
        const float expected = static_cast<float>(k) / static_cast<float>(video.FrameCount()) * state->length();
        // The shown pose must be copied before the reference is sampled, because sampling writes
        // into the same skeleton.
        const std::vector<glm::quat> shown = LocalRotations(scan);
        // Builds the reference by driving the clip directly, without the controller. With 200
        // video frames and a 4 second clip, for example, k = 30 would sample at 0.6 seconds.
        state->time = expected;
        clip->Play(state->name());
        clip->Sample();
        clip->Stop(state->name());
        const std::vector<glm::quat> reference = LocalRotations(scan);
        ASSERT_EQ(shown.size(), reference.size());
        const std::vector<bool> fingers = HandRigFingers(scan, *controller->liveHumanoidReTargetingMultipleTargets);
        ASSERT_EQ(std::count(fingers.begin(), fingers.end(), true), 4) << "the hand rig poses the scan's four fingers";
        for (std::size_t i = 0; i < shown.size(); ++i) {
            // The hand rig overrides these nodes after the clip, so the clip's rotation is not the
            // expected one there.
            if (fingers[i]) continue;
            // A quaternion and its negative are the same rotation, hence the absolute value. A dot
            // product above 1 - 1e-5 allows about half a degree of difference.
            EXPECT_GT(std::abs(glm::dot(shown[i], reference[i])), 1.0f - 1e-5f) << "node " << i << " at frame " << k;
        }

        // Every character of the entry shows that pose in the same frame.
        for (const auto& animator : animators) {
            // Scan and characters name their joints differently, so the comparison uses limb
            // directions between paired joints, with 5 degrees of tolerance, instead of raw
            // rotations.
            for (const ScanLimb& limb : kScanLimbs)
                EXPECT_LT(AngleDegrees(LimbDirection(scan.transform(), limb.scanFrom, limb.scanTo),
                                       LimbDirection(animator->transform(), limb.characterFrom, limb.characterTo)),
                          5.0f)
                    << animator->sceneObject().name() << " " << limb.characterFrom << " at frame " << k;
        }
        // Guards against a frozen pose: if scan and characters both stood still, the comparisons
        // above could pass for either frame. The arm at frame 100 must differ from frame 30 by
        // more than 5 degrees.
        const glm::vec3 arm = LimbDirection(animators.front()->transform(), "LeftUpperArm", "LeftLowerArm");
        if (firstDirections.empty()) firstDirections.push_back(arm);
        else EXPECT_GT(AngleDegrees(firstDirections.front(), arm), 5.0f) << "the two frames show different poses";
    }
}

TEST_F(StudioViewerTest, TheCoverHidesFiveFramesAfterTheSettingsAreApplied) {
    // The scene is built in the first frame; counting that frame, the cover is up for four and gone in the fifth.
    bridge_->SwitchToVisualizerMessageToUnity(GoodScan("3.0.0").dump());
    int shownFrames = 0;
    // The break skips the increment, so the counter holds the frames in which the cover was still
    // up. It is hidden in the fifth step, which leaves 4. The limit of 20 keeps a cover that never
    // hides from looping forever.
    for (; shownFrames < 20; ++shownFrames) {
        StepFrames(1);
        const PlaybackController* controller = PlaybackController::instance();
        ASSERT_NE(controller, nullptr);
        ASSERT_TRUE(controller->firstFrame);
        if (!controller->firstFrame->activeSelf()) break;
    }
    EXPECT_EQ(shownFrames, 4);
}

TEST_F(StudioViewerTest, AFrameCountOrTimeThatIsNotANumberPosesNothing) {
    PlaybackController* controller = Switch(GoodScan("3.0.0"));
    ASSERT_NE(controller, nullptr);
    engine::AnimationState* state = controller->loadedInAnimation()->states().front();
    ASSERT_FALSE(controller->lastPlayedAnim().empty());
    auto* models = engine::FindObjectOfType<quorrix::ModelsInfo>();
    const auto& animators = models->modelItems[quorrix::ModelsInfo::kDefaultGen3Model].modelAnimators;
    controller->SetModelAnimator(animators.front().get());
    for (const float progress : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity()}) {
        // A known time is set before each call so that an untouched state can be told from one
        // that was written with a bad value.
        state->time = 1.0f;
        controller->SyncVideoAndModelPlayback(progress);
        EXPECT_EQ(state->time, 1.0f) << progress;
        // The call also forgets the last played clip. The next ordinary frame has to look it up
        // again and restore a finite time, so one bad value does not stop playback for good.
        EXPECT_TRUE(controller->lastPlayedAnim().empty()) << progress;
        StepFrames(1, 0.0);
        EXPECT_FALSE(controller->lastPlayedAnim().empty()) << "looked up again on the next frame";
        EXPECT_TRUE(std::isfinite(state->time));
    }
}

TEST_F(StudioViewerTest, ASettingsUpdateForTheSameScanDoesNotImportAgain) {
    PlaybackController* controller = Switch(GoodScan("3.0.0"));
    ASSERT_NE(controller, nullptr);
    // This reference turns false when its object is destroyed, which lets the test tell a kept
    // import from one that was replaced.
    const engine::Ref<engine::SceneObject> first = controller->loadedObject();
    ASSERT_TRUE(first);
    // The update carries no scan id or model path, so the loaded object must stay the very same
    // one.
    bridge_->UpdateVisualizerSettings(R"({"scanTitle":"Renamed"})");
    StepFrames(2);
    EXPECT_EQ(controller->loadedObject(), first.get());
    EXPECT_TRUE(first);
    // Calling this directly forces a new import even though the scan is unchanged. The old object
    // must go, so that two skeletons do not remain in the scene.
    controller->InitVisualizer();
    StepFrames(1);
    EXPECT_FALSE(first) << "the old import is destroyed";
    EXPECT_TRUE(controller->loadedObject());
    EXPECT_NE(controller->loadedInAnimation(), nullptr);
}

TEST_F(StudioViewerTest, TheBackButtonHidesTheViewerAndAsksTheHostToHideIt) {
    PlaybackController* controller = Switch(GoodScan("3.0.0"));
    ASSERT_NE(controller, nullptr);
    // Leaving has to clear the viewer's state as well as hide it: the opened scan id, the loaded
    // clip, the last played name and the video all stop counting as active.
    controller->ButtonClickHandlerBackButton();
    EXPECT_TRUE(bridge_->lastOpenedScanId.empty());
    EXPECT_EQ(controller->loadedInAnimation(), nullptr);
    EXPECT_TRUE(controller->lastPlayedAnim().empty());
    EXPECT_FALSE(controller->videoPlayer->player().IsPlaying());
    EXPECT_FALSE(controller->visualizerContainer->activeSelf());
    EXPECT_TRUE(engine::FrameLoop::quitRequested());
}

TEST_F(StudioViewerTest, TheVideoSwitchHidesTheScreenAndIsWrittenIntoTheRecord) {
    PlaybackController* controller = Switch(GoodScan("3.0.0"));
    ASSERT_NE(controller, nullptr);
    auto* screen = quorrix::ResizeVideoContainer::instance();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->videoPlayerVisualParts().size(), 4u) << "the frame is built once the video is prepared";
    // The video starts out shown, so the first click must give false and the second true. Each
    // click has to keep the record, both screen sides and the four frame parts in step.
    for (const bool shown : {false, true}) {
        controller->ButtonClickHandlerToggleVideo();
        EXPECT_EQ(bridge_->viewerSettings().showVideo, shown);
        EXPECT_EQ(screen->videoPlayerRendererFrontside->enabled(), shown);
        EXPECT_EQ(screen->videoPlayerRendererBackside->enabled(), shown);
        for (const auto& part : screen->videoPlayerVisualParts()) EXPECT_EQ(part->activeSelf(), shown);
    }
}

TEST_F(StudioViewerTest, SwitchingToARFadesOutAndReplacesTheStudioOnce) {
    PlaybackController* studio = Switch(GoodScan("3.0.0"));
    ASSERT_NE(studio, nullptr);
    studio->ButtonClickHandlerSwitchToARView();
    // The second click arrives while the first switch is still fading. It must be ignored, or two
    // AR scenes could be loaded.
    studio->ButtonClickHandlerSwitchToARView();
    StepFrames(50);  // the fade and the wait
    int arScenes = 0;
    for (engine::Scene* scene : engine::SceneManager::LoadedScenes()) {
        EXPECT_NE(scene->name(), PlaybackController::studioSceneName);
        // Adds 1 for each scene with the AR name, because the comparison converts to 0 or 1.
        arScenes += scene->name() == PlaybackController::arSceneName;
    }
    EXPECT_EQ(arScenes, 1);
    // The controller is searched for afresh because the studio's own one belongs to a scene that
    // has been replaced.
    PlaybackController* ar = engine::FindObjectOfType<PlaybackController>();
    ASSERT_NE(ar, nullptr);
    EXPECT_TRUE(ar->isARScene);
    EXPECT_NE(ar->loadedInAnimation(), nullptr) << "the AR scene loads the same scan";
}

// The AI version picks the rig generation, the default entry and the environment.
struct VersionCase {
    const char* version;
    quorrix::RigType rig;
    int entry;
};

// GoogleTest finds this overload by argument type and uses it in failure messages, where it would
// otherwise print the struct's raw bytes.
void PrintTo(const VersionCase& c, std::ostream* os) {
    *os << "version \"" << c.version << "\" -> entry " << c.entry;
}

// "3.0.0" -> "Version3_0_0"; no version at all -> "NoVersion".
std::string VersionCaseName(const testing::TestParamInfo<VersionCase>& info) {
    std::string version = info.param.version;
    if (version.empty()) return "NoVersion";
    // GoogleTest accepts only letters, digits and underscores in parameter names. The cast matters
    // because isalnum is undefined for negative char values.
    for (char& c : version)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return "Version" + version;
}

class StudioVersionTest : public StudioViewerTest, public testing::WithParamInterface<VersionCase> {};

TEST_P(StudioVersionTest, TheVersionChoosesRigEntryAndPreset) {
    PlaybackController* controller = Switch(GoodScan(GetParam().version));
    ASSERT_NE(controller, nullptr);
    auto* models = engine::FindObjectOfType<quorrix::ModelsInfo>();
    auto* environment = engine::FindObjectOfType<quorrix::EnvironmentManager>();
    EXPECT_EQ(controller->liveHumanoidReTargetingMultipleTargets->rigType, GetParam().rig);
    EXPECT_EQ(controller->currentlySelectedModelIndex, GetParam().entry);
    const quorrix::EnvironmentPreset& preset =
        GetParam().rig == quorrix::RigType::Gen3 ? environment->gen3Preset : environment->gen2Preset;
    // The material is compared by identity and the fog and shadow by value, so together they show
    // that the whole preset was applied and not just the rig type.
    EXPECT_EQ(environment->ground->sharedMaterial, preset.groundMaterial);
    EXPECT_EQ(engine::RenderSettings::Current().fogColor, preset.fogColor);
    EXPECT_EQ(environment->directionalShadowIntensity(), preset.directionalShadowIntensity);
    const auto& targets = controller->liveHumanoidReTargetingMultipleTargets->DestinationHumanoidCharacters();
    ASSERT_EQ(targets.size(), models->modelItems[static_cast<std::size_t>(GetParam().entry)].modelAnimators.size());
    // The retargeter must drive the characters of the chosen entry itself. Matching counts alone
    // could also come from another entry of the same size.
    EXPECT_EQ(targets.front(), &models->modelItems[static_cast<std::size_t>(GetParam().entry)].modelAnimators.front()->sceneObject());
}

// The rows sit on both sides of the boundary: "2.9.9" still gives entry 24 and "3.0.0" gives 35.
// "3.1" shows that two-part versions are read, and an empty version falls back to the older
// generation.
INSTANTIATE_TEST_SUITE_P(Versions, StudioVersionTest,
                         testing::Values(VersionCase{"3.0.0", quorrix::RigType::Gen3, 35},
                                         VersionCase{"3.1", quorrix::RigType::Gen3, 35},
                                         VersionCase{"2.9.9", quorrix::RigType::Gen2, 24},
                                         VersionCase{"2.6.8", quorrix::RigType::Gen2, 24},
                                         VersionCase{"", quorrix::RigType::Gen2, 24}),
                         VersionCaseName);

// Bad paths give a message and leave the viewer working for the next switch.
struct BadInputCase {
    const char* name;
    const char* field;
    std::string value;
    const char* header;
    const char* bodyPart;
};

void PrintTo(const BadInputCase& c, std::ostream* os) { *os << c.name << " (" << c.field << ")"; }

class StudioBadInputTest : public StudioViewerTest, public testing::WithParamInterface<BadInputCase> {};

TEST_P(StudioBadInputTest, GivesTheMessageAndTheNextSwitchWorks) {
    const BadInputCase& bad = GetParam();
    nlohmann::json record = GoodScan("3.0.0");
    std::string value = bad.value;
    // The test parameters are built before the suite creates its folder, when these static paths
    // are still empty. The rows therefore carry markers that are swapped for the real paths here.
    if (value == "<empty file>") value = emptyFile_;
    if (value == "<video>") value = video_;
    record[bad.field] = value;
    Switch(record);
    EXPECT_EQ(header_->text, bad.header);
    // The body is searched for a fragment because the full text holds paths that vary by machine.
    // In the row with a million-character name the fragment is the note that the message was
    // shortened.
    EXPECT_NE(body_->text.find(bad.bodyPart), std::string::npos) << body_->text;

    // Cleared so that the empty-header check below proves the second switch raised no message of
    // its own.
    header_->text.clear();
    body_->text.clear();
    nlohmann::json good = GoodScan("3.0.0");
    // A different id makes this a switch to another scan, so the good record cannot be mistaken
    // for the failed one being reopened.
    good["scanId"] = "8";
    PlaybackController* controller = Switch(good);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(header_->text, "");
    EXPECT_NE(controller->loadedInAnimation(), nullptr);
    EXPECT_TRUE(controller->videoPlayer->player().IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, StudioBadInputTest,
    testing::Values(
        BadInputCase{"NoVideo", "videoFile", "", "No video file", "No video file was received from the server"},
        BadInputCase{"NoModel", "animInputModelFile", "", "No model file", "No model file was received from the server"},
        BadInputCase{"MissingModel", "animInputModelFile", "/nonexistent/missing_scan.fbx", "Error", "missing_scan.fbx"},
        BadInputCase{"EmptyModel", "animInputModelFile", "<empty file>", "Error", "empty.fbx"},
        BadInputCase{"HugeModelName", "animInputModelFile", "/nonexistent/" + std::string(1'000'000, 'x') + ".fbx",
                     "Error", "bytes cut]"},
        BadInputCase{"ModelIsAVideo", "animInputModelFile", "<video>", "Error", "scan.mp4"},
        BadInputCase{"MissingVideo", "videoFile", "/nonexistent/missing_video.mp4", "Error", "missing_video.mp4"},
        BadInputCase{"VideoIsAModel", "videoFile", kScan, "Error", "49_08_cmu.fbx"}),
    [](const testing::TestParamInfo<BadInputCase>& param) { return std::string(param.param.name); });

}  // namespace

namespace {

// The interface's idle fade: the first wait is six seconds, later ones two and a half, five with the layer
// panel open; a pointer move brings the interface back within a quarter of a second.
TEST_F(StudioViewerTest, TheInterfaceFadesWhenIdleAndComesBackWhenThePointerMoves) {
    PlaybackController* controller = Switch(GoodScan("3.0.0"));
    ASSERT_NE(controller, nullptr);
    ASSERT_FALSE(controller->canvasGroupsToFade.empty());
    const engine::CanvasGroup& group = *controller->canvasGroupsToFade.front().canvasGroup;
    // Turns seconds into whole frames at 60 per second, so 0.25 becomes 15 frames. Fractions of a
    // frame are dropped.
    const auto idleFor = [&](double seconds) { StepFrames(static_cast<int>(seconds * 60.0), 1.0 / 60.0); };
    const auto move = [](glm::vec2 to) {
        // The input frame is begun before the move is fed, so the movement belongs to the frame
        // that is stepped next.
        engine::Input::BeginFrame(1.0f / 60.0f);
        engine::Input::FeedMouseMove(to);
        StepFrames(1);
    };

    // Switch has already used up some engine time, so it is subtracted to land at 5.5 seconds on
    // the clock. One more second reaches 6.5, past the six second wait and the quarter second
    // fade.
    idleFor(5.5 - engine::Time::time());
    EXPECT_EQ(group.alpha, 1.0f) << "the first wait is six seconds";
    idleFor(1.0);
    EXPECT_EQ(group.alpha, 0.0f);
    EXPECT_FALSE(group.blocksRaycasts);
    EXPECT_FALSE(bridge_->isFirstUserInactivity) << "the first fade-out clears it";

    // The idle time counts from this move. After 2.25 seconds the interface is still up, and at
    // 3.25 the wait of 2.5 and the fade of 0.25 are both over.
    move({100.0f, 100.0f});
    idleFor(0.25);
    EXPECT_EQ(group.alpha, 1.0f);
    EXPECT_TRUE(group.blocksRaycasts);
    EXPECT_TRUE(group.interactable);
    idleFor(2.0);
    EXPECT_EQ(group.alpha, 1.0f);
    idleFor(1.0);
    EXPECT_EQ(group.alpha, 0.0f) << "later waits are two and a half seconds";

    // A fade-in that follows within the fade-out's quarter second cancels it.
    move({120.0f, 100.0f});
    // 2.6 seconds falls inside the fade-out, which runs from 2.5 to 2.75. If the move did not
    // cancel it, its end would hide the interface again and switch off interaction within the half
    // second that follows.
    idleFor(2.6);
    move({140.0f, 100.0f});
    idleFor(0.5);
    EXPECT_EQ(group.alpha, 1.0f);
    EXPECT_TRUE(group.interactable);

    controller->SetLayerPanelOpen(true);
    move({160.0f, 100.0f});
    // Four seconds would be enough to hide the interface under the normal wait of two and a half,
    // so a visible group here shows the longer wait of five is in force.
    idleFor(4.0);
    EXPECT_EQ(group.alpha, 1.0f) << "the video toggle of the open layer panel keeps it up";
    EXPECT_EQ(controller->waitForUserScreenInteractionDuration, 5.0f);
}

}  // namespace
