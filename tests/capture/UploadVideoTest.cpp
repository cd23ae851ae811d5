/*
 * Runs the upload page against a fake service: the page sends the video to the file store, reads
 * the store's answer, and posts a new scan built from it. The tests follow that path to the
 * successful or the failure screen, and also break it with injected faults, a lowered size limit
 * and a cancel. The video path, the store's answer and the result events are static and shared by
 * the whole process, so the fixture sets the path again before each test.
 */
#include "capture/UploadVideo.h"

#include "capture/NewScanPost.h"
#include "capture/VideoPlayerController.h"
#include "common/SingletonSlot.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiObject.h"
#include "overlays/CanvasGroupSlider.h"
#include "overlays/ModalCanvas.h"
#include "scenes/parts/InterfaceLayer.h"
#include "tests/api/RouterFixture.h"
#include "tests/support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

using namespace engine;
using namespace quorrix;
using Injection = testing_support::FakeService::Injection;

namespace {

namespace fs = std::filesystem;

constexpr const char* kStorePath = "/api/store/S3";

// The upload page with its four screens and the private toggle, on the fake service, logged in; the video
// to upload is a mebibyte named clip.mp4.
class UploadVideoTest : public router_test::RouterTest {
protected:
    void SetUp() override {
        RouterTest::SetUp();
        SceneRegistry::SetBuildOrder({{"upload", [](Scene& scene) { BuildInterfaceLayer(scene); }}});
        SceneManager::LoadScene("upload");
        StepFrames(2);
        LogIn();
        page = &NewUiObject("UploadPage").sceneObject();
        upload = page->AddComponent<UploadVideo>();
        upload->apiRouter = router.get();
        upload->uploadScreen = Screen("Upload");
        upload->uploadingScreen = Screen("Uploading");
        upload->successfulScreen = Screen("Successful");
        upload->failureScreen = Screen("Failure");
        upload->failureDescription = NewUiObject("Reason", &upload->failureScreen->transform()).sceneObject().AddComponent<Text>();
        upload->privateUploadToggle = NewUiObject("Private", &page->transform()).sceneObject().AddComponent<Toggle>();
        upload->OnScreenOpen(true);
        // OnScreenOpen(true) hides the page, so it is activated again here.
        page->SetActive(true);
        video = folder.path() / "clip.mp4";
        std::ofstream(video, std::ios::binary) << std::string(1048576, 'v');
        VideoPlayerController::VideoPath = video.string();
        service->ClearInjections();
        // 2^31 bytes, or 2 GiB, is far above the 1,048,576 bytes of the video, so the store
        // refuses on size just in the case that lowers the limit.
        service->SetFileStoreLimit(std::size_t{1} << 31);
    }
    void TearDown() override {
        service->ClearInjections();
        RouterTest::TearDown();
    }

    SceneObject* Screen(const std::string& name) {
        SceneObject& screen = NewUiObject(name, &page->transform()).sceneObject();
        screen.AddComponent<CanvasGroup>();
        screen.AddComponent<CanvasGroupSlider>();
        return &screen;
    }
    static void StepFrames(int frames) { testing_support::StepFrames(frames); }

    // Frames until the upload ends on the successful or the failure screen, and its slide has finished.
    SceneObject* UploadAndWait() {
        upload->UploadVideoFile();
        RunUntil([this] {
            // During a slide both screens can be active, so the wait needs the uploading screen
            // gone as well as a result screen shown.
            return !upload->uploadingScreen->activeSelf() &&
                   (upload->successfulScreen->activeSelf() || upload->failureScreen->activeSelf());
        });
        return upload->successfulScreen->activeSelf() ? upload->successfulScreen.get() : upload->failureScreen.get();
    }

    testing_support::TempFolder folder;
    fs::path video;
    SceneObject* page = nullptr;
    UploadVideo* upload = nullptr;
};

TEST_F(UploadVideoTest, TheStoredVideoIsAnnouncedAsANewScanWithThePrivateChoice) {
    for (const bool privately : {false, true}) {
        SCOPED_TRACE(privately);
        // The received requests are cleared so that the counts of one below hold for each pass.
        service->ClearReceived();
        upload->OnScreenOpen(true);
        page->SetActive(true);
        upload->privateUploadToggle->SetIsOn(privately);
        ASSERT_EQ(UploadAndWait(), upload->successfulScreen.get());

        const auto stored = service->ReceivedAt(kStorePath);
        ASSERT_EQ(stored.size(), 1u);
        ASSERT_EQ(stored[0].files.size(), 1u);
        EXPECT_EQ(stored[0].files[0].name, "fileUpload");
        EXPECT_EQ(stored[0].files[0].fileName, "clip.mp4");
        EXPECT_EQ(stored[0].files[0].contentType, "video/mp4");
        // The handle is the end of the URL the store gave; the fake store keeps the bytes under
        // that name, which ties the answer to the content that was sent.
        const std::string handle = NewScanPost::HandleOf(UploadVideo::Response.url);
        EXPECT_EQ(service->StoredFile("/files/" + handle), std::string(1048576, 'v'));

        const auto posts = service->ReceivedAt(Api("v1/createscene"));
        ASSERT_EQ(posts.size(), 1u);
        // The posted field is the opposite of the toggle: private off gives "True", private on
        // gives "False".
        EXPECT_EQ(posts[0].Field("public"), privately ? "False" : "True");
        // An ordered JSON type keeps the keys as they were sent; the plain nlohmann::json type
        // would sort them by name and so hide a wrong order.
        const nlohmann::ordered_json fs = nlohmann::ordered_json::parse(posts[0].Field("fs"));
        std::vector<std::string> keys;
        for (const auto& item : fs.items()) keys.push_back(item.key());
        EXPECT_EQ(keys, (std::vector<std::string>{"filename", "handle", "key", "mimetype", "size", "url"}));
        EXPECT_EQ(fs["handle"], handle);
        EXPECT_EQ(fs["mimetype"], "video/mp4");
        EXPECT_EQ(fs["size"], "1048576");
        EXPECT_EQ(fs["filename"], "clip.mp4");
        EXPECT_EQ(fs["url"], UploadVideo::Response.url);
    }
    const auto scans = service->Scans();
    // Both passes of the loop add a scan, one public and one private, so two are expected;
    // clearing the received requests does not remove them.
    EXPECT_EQ(std::count_if(scans.begin(), scans.end(),
                            [](const auto& scan) { return scan.title == "clip.mp4" && scan.status == "processing"; }),
              2);
}

TEST_F(UploadVideoTest, AFailedUploadOrPostSaysWhyKeepsTheVideoAndCanBeTriedAgain) {
    struct Case {
        const char* name;
        std::function<void()> inject;
        const char* reason;
    };
    // Each case breaks one step: the transfer to the store, the store's size check, the reading of
    // its answer, or the post of the new scan. The reason is a part of the text shown, not the
    // whole of it.
    const Case cases[] = {
        // A dropped request may be sent again once by the transport: cut both.
        {"cut half-way", [] { service->Inject(kStorePath, Injection::Cut(), 2); }, "The upload did not go through"},
        {"too large", [] { service->SetFileStoreLimit(1000); }, "File too large"},
        {"not an upload record",
         [] { service->Inject(kStorePath, Injection::Status(200, "<html>Busy</html>", "text/html")); },
         "could not be understood"},
        {"post refused, not JSON",
         [] { service->Inject(Api("v1/createscene"), Injection::Status(500, "<html>oops</html>", "text/html")); },
         "did not take the new scan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        upload->OnScreenOpen(true);
        page->SetActive(true);
        c.inject();
        ASSERT_EQ(UploadAndWait(), upload->failureScreen.get());
        EXPECT_NE(upload->failureDescription->text.find(c.reason), std::string::npos) << upload->failureDescription->text;
        EXPECT_TRUE(fs::exists(video));
        EXPECT_EQ(fs::file_size(video), 1048576u);

        // Faults and limit are lifted first, so the second attempt meets a service that works;
        // otherwise the limit of 1000 bytes would refuse the video again.
        service->ClearInjections();
        service->SetFileStoreLimit(std::size_t{1} << 31);
        upload->RetryUpload();
        // The retry goes back to the upload screen; the upload is started by a separate call once
        // that slide is over.
        RunUntil([this] { return upload->uploadScreen->activeSelf() && !upload->failureScreen->activeSelf(); });
        EXPECT_EQ(UploadAndWait(), upload->successfulScreen.get());
    }
}

TEST_F(UploadVideoTest, TheProgressPanelsCancelStopsTheUploadAndGoesBackToTheUploadScreen) {
    ModalCanvas* modal = SingletonSlot<ModalCanvas>::Find();
    ASSERT_NE(modal, nullptr);
    int results = 0;
    VideoPlayerController::OnVideoUploadFail.Subscribe(*page, [&](const ErrorResponse&) { ++results; });
    VideoPlayerController::OnVideoUploadSuccess.Subscribe(*page, [&](const WebRequest&) { ++results; });
    // The delay of 1500 ms keeps the request open long enough for the cancel to come before the
    // answer.
    service->Inject(kStorePath, Injection::Delay(1500));
    upload->UploadVideoFile();
    StepFrames(2);
    ASSERT_TRUE(modal->progressCancelButton->sceneObject().activeSelf());
    modal->progressCancelButton->onClick.Invoke();
    RunUntil([this] { return upload->uploadScreen->activeSelf() && !upload->uploadingScreen->activeSelf(); });
    // Past the time the store would have answered: nothing comes, nothing is announced.
    for (int i = 0; i < 40; ++i) {
        // Forty rounds that wait up to 50 ms each add up to about 2 s without activity, which is
        // more than the 1.5 s delay.
        StepFrames(1);
        WebClient::Shared().WaitForActivity(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(results, 0);
    EXPECT_TRUE(service->ReceivedAt(Api("v1/createscene")).empty());
    EXPECT_TRUE(Logged("Upload cancelled"));
}

TEST_F(UploadVideoTest, OpeningTheNewScanPageResetsTheUploadPageAndHidesIt) {
    service->Inject(kStorePath, Injection::Status(500, ""));
    ASSERT_EQ(UploadAndWait(), upload->failureScreen.get());
    upload->OnScreenOpen(false);
    // Opening another page leaves this one active; the reset comes with the call that opens the
    // new scan page.
    EXPECT_TRUE(page->activeSelf());
    upload->OnScreenOpen(true);
    EXPECT_FALSE(page->activeSelf());
    EXPECT_TRUE(upload->uploadScreen->activeSelf());
    EXPECT_TRUE(upload->uploadScreen->GetComponent<CanvasGroup>()->interactable);
    for (SceneObject* screen : {upload->uploadingScreen.get(), upload->successfulScreen.get(), upload->failureScreen.get()})
        EXPECT_FALSE(screen->activeSelf()) << screen->name();
    // A page without its screens only says so.
    upload->ToggleTransition(nullptr, upload->failureScreen.get());
    EXPECT_TRUE(Logged("Unable to transition Scenes on UploadPage"));
}

}  // namespace
