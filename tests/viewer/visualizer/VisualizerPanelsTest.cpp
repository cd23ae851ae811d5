/*
 * Checks the visualizer's bottom panel and settings panel against a fake scan service. Both sit on
 * one object and share a hub and a router. Show fetches a scan and sets it on the hub, which fills
 * the panels; a test then calls a panel action and pumps frames until a label, a button or the
 * service shows the outcome. Where it matters, the service's own copy of the scan is compared as
 * well, so a change that is merely displayed does not pass.
 */
#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/ui/UiObject.h"
#include "tests/viewer/visualizer/ScanServiceTest.h"
#include "viewer/visualizer/MyScenesFeed.h"
#include "viewer/visualizer/VisualizerBottomPanel.h"
#include "viewer/visualizer/VisualizerSettingsPanel.h"

namespace visualizer_test {
namespace {

using quorrix::SceneInfo;
using quorrix::VisualizerController;
using quorrix::VisualizerSetup;
using testing_support::FakeService;

// The colour of the like icon while the scan is not liked.
constexpr glm::vec4 kWhite{1.0f};

// The two panels over a hub holding a scan fetched from the service as the app opens one.
class VisualizerPanelsTest : public ScanServiceTest {
protected:
    void SetUp() override {
        ScanServiceTest::SetUp();
        // No test here loads a setup scene, so the hub gets no scene names.
        hub = std::make_unique<VisualizerController>(std::array<std::string, 5>{}, VisualizerSetup::Lightweight);
        engine::SceneObject* object = engine::SceneObject::Create("Panels");
        // Inactive until both panels have their hub, router and widgets, since activation is what
        // starts them.
        object->SetActive(false);
        bottom = object->AddComponent<quorrix::VisualizerBottomPanel>();
        bottom->visualizer = hub.get();
        bottom->quorrixAPI = router.get();
        bottom->likeImage = Ui<engine::UiImage>("LikeImage");
        bottom->likeButton = Ui<engine::Button>("LikeButton");
        bottom->labelLikes = Ui<engine::Text>("Likes");
        bottom->labelScanTitle = Ui<engine::Text>("Title");
        bottom->labelTime = Ui<engine::Text>("Time");
        settings = object->AddComponent<quorrix::VisualizerSettingsPanel>();
        settings->visualizer = hub.get();
        settings->apiRouter = router.get();
        settings->scanName = Ui<engine::Text>("ScanName");
        settings->shareableValue = Ui<engine::Text>("Shareable");
        settings->exploreValue = Ui<engine::Text>("Explore");
        settings->resolutionValue = Ui<engine::Text>("Resolution");
        settings->descriptionValue = Ui<engine::Text>("Description");
        settings->editSceneName = Ui<engine::InputField>("EditName");
        settings->editSceneDescription = Ui<engine::InputField>("EditDescription");
        settings->ExploreMakePrivate = Ui<engine::Button>("ExploreMakePrivate");
        settings->ExploreMakePublic = Ui<engine::Button>("ExploreMakePublic");
        settings->SharableMakePrivate = Ui<engine::Button>("SharableMakePrivate");
        settings->SharableMakePublic = Ui<engine::Button>("SharableMakePublic");
        // One button and one object are enough to see the owner's controls being enabled and
        // shown, or disabled and hidden.
        settings->controlButtons = {Ui<engine::Button>("DeleteButton")};
        settings->controlObjects = {&engine::NewUiObject("EditControls").sceneObject()};
        object->SetActive(true);
    }
    void TearDown() override {
        // Show leaves a cached animation behind for each scan, and a later test or run would find
        // it.
        for (int id : opened) std::filesystem::remove(SceneInfo::CachePath(id));
        hub.reset();
        ScanServiceTest::TearDown();
    }

    // Puts a single component on a new UI object and returns a plain pointer; the caller does not
    // own it.
    template <class T>
    static T* Ui(const char* name) {
        return engine::NewUiObject(name).sceneObject().AddComponent<T>();
    }

    // The scan as the feeds hand it to the hub: its record, its id and its cached animation.
    std::shared_ptr<SceneInfo> Show(int id) {
        std::string body;
        router->SendSceneRequest(id, {}, [&](const engine::WebRequest& response) { body = response.Text(); });
        // The answer arrives through the callback in a later frame, so an empty body means that it
        // is still outstanding.
        RunUntil([&] { return !body.empty(); });
        std::shared_ptr<SceneInfo> scan = *SceneInfo::CreateFromJson(body);
        bool cached = false;
        // Only success is listened for, so a failed download leaves the wait below unfulfilled.
        scan->DownloadContent(*router, id, [&] { cached = true; }, {}, {});
        RunUntil([&] { return cached; });
        opened.push_back(id);
        // Set last, after DownloadContent has given the record its id: the panels need that id for
        // their own requests.
        hub->SetVisualizerScene(scan);
        return scan;
    }
    // Returns a copy of the service's current entry, so call it again after a change. The id must
    // exist, since the search result is used unchecked; ServiceHas is there for scans that may be
    // gone.
    static FakeService::Scan ServiceScan(int id) {
        const auto scans = service->Scans();
        return *std::find_if(scans.begin(), scans.end(), [id](const FakeService::Scan& s) { return s.id == id; });
    }
    static bool ServiceHas(int id) {
        const auto scans = service->Scans();
        return std::any_of(scans.begin(), scans.end(), [id](const FakeService::Scan& s) { return s.id == id; });
    }
    std::unique_ptr<VisualizerController> hub;
    quorrix::VisualizerBottomPanel* bottom = nullptr;
    quorrix::VisualizerSettingsPanel* settings = nullptr;
    // Ids passed to Show, kept so that TearDown can remove their cache files.
    std::vector<int> opened;
};

TEST_F(VisualizerPanelsTest, ALikeShowsAtOnceAndTheServiceCountsIt) {
    const auto scan = Show(1102);
    ASSERT_FALSE(scan->IsLiked());
    // The count is read from the service beforehand, so the test does not depend on how many likes
    // the scan starts with.
    const std::size_t likesBefore = ServiceScan(1102).likedBy.size();
    EXPECT_EQ(bottom->likeImage->color, kWhite);
    bottom->ToggleLike();
    EXPECT_EQ(bottom->likeImage->color, bottom->likeActive) << "shown before the answer";
    // The button stays locked while the request is on its way, and its release is the sign that
    // the answer was handled.
    EXPECT_FALSE(bottom->likeButton->interactable);
    RunUntil([&] { return bottom->likeButton->interactable; });
    EXPECT_EQ(ServiceScan(1102).likedBy.size(), likesBefore + 1);
    EXPECT_TRUE(scan->IsLiked());
    EXPECT_EQ(bottom->labelLikes->text, std::to_string(likesBefore + 1));
    EXPECT_EQ(bottom->likeImage->color, bottom->likeActive);
    EXPECT_EQ(service->ReceivedAt(Api("v1/ratescan/")).front().Field("scene_id"), "1102");
}

TEST_F(VisualizerPanelsTest, AFailedLikeRestoresTheIconAndTheButton) {
    const auto scan = Show(1101);
    // This scan starts out liked, so the toggle takes the like away: the icon turns white at once
    // and has to return to the active colour when the request fails.
    ASSERT_TRUE(scan->IsLiked());
    const std::string likes = bottom->labelLikes->text;
    service->Inject(Api("v1/ratescan/"), FakeService::Injection::Status(500, R"({"message":"Busy"})"));
    bottom->ToggleLike();
    EXPECT_EQ(bottom->likeImage->color, kWhite);
    RunUntil([&] { return bottom->likeButton->interactable; });
    EXPECT_EQ(bottom->likeImage->color, bottom->likeActive);
    EXPECT_EQ(bottom->labelLikes->text, likes);
    EXPECT_TRUE(scan->IsLiked());
}

TEST_F(VisualizerPanelsTest, TheTimeLabelShowsHoursMinutesAndSeconds) {
    // The fraction is cut off: 65.4 seconds are one minute and 5 seconds.
    EXPECT_EQ(quorrix::VisualizerBottomPanel::TimeText(65.4), "00:01:05");
    // 10807 seconds, which leaves no whole minutes after the three hours.
    EXPECT_EQ(quorrix::VisualizerBottomPanel::TimeText(3 * 3600 + 7), "03:00:07");
    EXPECT_EQ(quorrix::VisualizerBottomPanel::TimeText(0.0), "00:00:00");
}

TEST_F(VisualizerPanelsTest, TheOwnerOfAPublicListedScanSeesItsControls) {
    Show(1001);
    EXPECT_EQ(settings->sceneID(), 1001);
    EXPECT_EQ(settings->shareableValue->text, "<u>Public</u>");
    EXPECT_EQ(settings->exploreValue->text, "<u>Public</u>");
    // In each pair, the button for the state the scan already has is disabled: a public scan can
    // be made private but not public again.
    EXPECT_TRUE(settings->SharableMakePrivate->interactable && settings->ExploreMakePrivate->interactable);
    EXPECT_FALSE(settings->SharableMakePublic->interactable || settings->ExploreMakePublic->interactable);
    EXPECT_TRUE(settings->controlButtons[0]->interactable);
    EXPECT_TRUE(settings->controlObjects[0]->activeSelf());
    EXPECT_EQ(settings->resolutionValue->text, "1280 x 720");
}

TEST_F(VisualizerPanelsTest, SomeoneElsesScanShowsItsDataWithoutControls) {
    Show(1102);
    // The fetched data is shown for any scan, while the controls depend on who owns it.
    EXPECT_FALSE(settings->controlButtons[0]->interactable);
    EXPECT_FALSE(settings->controlObjects[0]->activeSelf());
    EXPECT_EQ(settings->scanName->text, "Dance 2");
}

TEST_F(VisualizerPanelsTest, OwnerActionsReachTheServiceAndShowTheirResult) {
    Show(1007);
    settings->editSceneName->SetText("Renamed jump");
    settings->ChangeSceneName();
    // The label is the sign that the rename went through, so the service is checked right after it
    // changes.
    RunUntil([&] { return settings->scanName->text == "Renamed jump"; });
    EXPECT_EQ(ServiceScan(1007).title, "Renamed jump");

    ASSERT_EQ(settings->exploreValue->text, "<u>Public</u>");
    // Listing and sharing are separate settings: this one changes isDiscovered on the service,
    // while SetSharablePrivate below changes isPublic.
    settings->ToggleExplorePrivate();
    RunUntil([&] { return settings->exploreValue->text == "<u>Private</u>"; });
    EXPECT_FALSE(ServiceScan(1007).isDiscovered);
    EXPECT_TRUE(settings->ExploreMakePublic->interactable);
    EXPECT_FALSE(settings->ExploreMakePrivate->interactable);

    // The argument means private, so true takes the sharing away and false gives it back.
    settings->SetSharablePrivate(true);
    RunUntil([&] { return settings->shareableValue->text == "<u>Private</u>"; });
    EXPECT_FALSE(ServiceScan(1007).isPublic);
    EXPECT_TRUE(settings->SharableMakePublic->interactable);
    EXPECT_FALSE(settings->SharableMakePrivate->interactable);

    settings->SetSharablePrivate(false);
    RunUntil([&] { return settings->shareableValue->text == "<u>Public</u>"; });
    EXPECT_TRUE(ServiceScan(1007).isPublic);
    EXPECT_TRUE(settings->SharableMakePrivate->interactable);
    EXPECT_FALSE(settings->SharableMakePublic->interactable);
}

TEST_F(VisualizerPanelsTest, AFailedDescriptionEditEmptiesTheFieldAndKeepsTheText) {
    Show(1005);
    const std::string before = settings->descriptionValue->text;
    // The edit gets an error answer, so the typed text must not reach the description label.
    service->Inject(Api("v2/scanexerpt/"), FakeService::Injection::Status(500, R"({"message":"Busy"})"));
    settings->editSceneDescription->SetText("A new text");
    settings->ChangeSceneDescription();
    // The field was filled just above, so its being emptied shows that the panel has dealt with
    // the edit.
    RunUntil([&] { return settings->editSceneDescription->text().empty(); });
    EXPECT_EQ(settings->descriptionValue->text, before);
}

// The app's feed of the user's own scans, on its page that the visualizer hides.
class ReloadCountingFeed : public engine::Behaviour, public quorrix::MyScenesFeed {
public:
    // Notes the flag of each call and drops the callback without running it, so the test sees both
    // how often and how a reload was asked for.
    void ReloadScenes(bool reloadOnSuccess, std::function<void()>) override { reloads.push_back(reloadOnSuccess); }
    std::vector<bool> reloads;
};

TEST_F(VisualizerPanelsTest, DeletingTheScanGoesBackAndReloadsTheHiddenMyScenesFeed) {
    engine::SceneObject* page = engine::SceneObject::Create("MyScenesPage");
    auto* feed = page->AddComponent<ReloadCountingFeed>();
    // The page is hidden before the scan is shown, and the panel is given no pointer to the feed,
    // so it has to find it on an inactive object.
    page->SetActive(false);
    Show(1009);
    int backs = 0;
    hub->OnBackButton.Subscribe([&] { ++backs; });

    // The error is used up by the first delete; the second one below gets through without the
    // injections being cleared.
    service->Inject(Api("v2/deletescan/"), FakeService::Injection::Status(500, R"({"message":"Busy"})"));
    settings->DeleteScene();
    RunUntil([&] { return !service->ReceivedAt(Api("v2/deletescan/")).empty(); });
    // The wait above ends when the service has the request. These frames let the error answer
    // reach the panel before the test checks that nothing happened.
    testing_support::StepFrames(5);
    EXPECT_EQ(backs, 0) << "a failed delete stays";
    EXPECT_TRUE(feed->reloads.empty());
    EXPECT_TRUE(ServiceHas(1009));

    settings->DeleteScene();
    RunUntil([&] { return backs > 0; });
    EXPECT_FALSE(ServiceHas(1009));
    // Leaves time for a second back event or reload, so the counts below mean exactly one of each.
    testing_support::StepFrames(5);
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(feed->reloads, std::vector<bool>{true});
}

}  // namespace
}  // namespace visualizer_test
