/*
 * Runs the camera page with its controller, its recorder and the list of devices. Opening the page
 * leads to a stream from the first camera, whose texture the controller puts into the preview
 * image; turning the screen, changing page, picking a device or losing the camera stops or
 * replaces that stream. The parts talk through static events and the shared ActiveWebCam instance,
 * so the tests raise some of those events themselves and read the texture there. A first picture
 * needs a few frames, so the tests step some frames before looking for it.
 */
#include "capture/WebCamController.h"

#include "capture/ActiveWebCam.h"
#include "capture/WebCamRecorder.h"
#include "capture/WebCamSelection.h"
#include "engine/os/Permissions.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObject.h"
#include "overlays/CanvasGroupSlider.h"
#include "overlays/ModalCanvas.h"
#include "tests/capture/CaptureTest.h"
#include "tests/support/TempFolder.h"

#include <glm/gtc/quaternion.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace engine;
using namespace quorrix;
using testing_support::StepFrames;

namespace {

class WebCamControllerTest : public capture_test::CaptureTest {
protected:
    void SetUp() override {
        CaptureTest::SetUp();
        page = SceneObject::Create("NewScanPage");
        group = SceneObject::Create("Preview", &page->transform());
        RectTransform& imageRect = NewUiObject("Image", &group->transform());
        image = imageRect.sceneObject().AddComponent<RawImage>();
        fitter = imageRect.sceneObject().AddComponent<AspectRatioFitter>();
        placeholder = SceneObject::Create("NoCamera", &page->transform());
        // The scene's references are set before the page's components are created.
        page->SetActive(false);
        controller = page->AddComponent<WebCamController>();
        controller->streamingParentGameObject = group;
        controller->streamingImage = image;
        controller->imageFitter = fitter;
        controller->disableWhenStreaming = {placeholder};
        recorder = page->AddComponent<WebCamRecorder>();
        ActiveWebCam::OnWebCamStartStreaming.Subscribe(*controller, [this] { ++starts; });
    }

    void OpenPage() {
        page->SetActive(true);
        StepFrames(4, 1.0 / 30.0);
    }

    SceneObject* page = nullptr;
    SceneObject* group = nullptr;
    SceneObject* placeholder = nullptr;
    RawImage* image = nullptr;
    AspectRatioFitter* fitter = nullptr;
    WebCamController* controller = nullptr;
    WebCamRecorder* recorder = nullptr;
    int starts = 0;
};

TEST_F(WebCamControllerTest, OpeningThePageStreamsTheFirstCameraIntoAnUprightPreview) {
    OpenPage();
    ASSERT_EQ(starts, 1);
    // The reference follows the shared instance; a test that needs the camera from before a change
    // copies the pointer instead.
    const std::shared_ptr<WebCamTexture>& camera = ActiveWebCam::Instance().Texture;
    EXPECT_EQ(ActiveWebCam::Instance().Device.name, WebCamController::WebCamDevices.front().name);
    EXPECT_TRUE(controller->isStreaming);
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(image->texture, camera);
    EXPECT_EQ(image->uvRect.y, WebCamController::DefaultRect.y);
    EXPECT_EQ(image->uvRect.height, WebCamController::DefaultRect.height);
    // The fitter takes width over height of the running camera; 160 x 96 would give about 1.67.
    EXPECT_FLOAT_EQ(fitter->aspectRatio, static_cast<float>(camera->width()) / static_cast<float>(camera->height()));
    EXPECT_FALSE(placeholder->activeSelf());
    EXPECT_TRUE(group->activeSelf());
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::AutoRotation);
}

TEST_F(WebCamControllerTest, ThePermissionRequestAsksForWhatIsMissingInTableOrder) {
    testing_support::TempFolder folder;
    const std::filesystem::path notAFolder = folder.path() / "data";
    // A plain file in place of the data folder makes both storage permissions count as missing,
    // whatever the machine.
    std::ofstream(notAFolder) << "x";
    const std::string previous = std::getenv("QUORRIX_DATA_DIR");
    setenv("QUORRIX_DATA_DIR", notAFolder.c_str(), 1);
    const std::vector<std::string> missing = WebCamController::permissionsNotGranted();
    OpenPage();
    setenv("QUORRIX_DATA_DIR", previous.c_str(), 1);

    std::vector<std::string> expected;
    // Whether a camera and a microphone are allowed depends on the machine, so these two are
    // looked up at run time, while the storage pair below is certain.
    for (const char* name : {Permissions::kCamera, Permissions::kRecordAudio}) {
        if (!Permissions::HasUserAuthorizedPermission(name)) expected.emplace_back(name);
    }
    expected.emplace_back(Permissions::kReadExternalStorage);
    expected.emplace_back(Permissions::kWriteExternalStorage);
    EXPECT_EQ(missing, expected);
    std::string asked;
    for (const std::string& name : expected) asked += (asked.empty() ? "" : ", ") + name;
    EXPECT_TRUE(Logged("Permissions asked: " + asked));
    EXPECT_EQ(starts, 1) << "the page goes on as if the permissions were granted";
}

TEST_F(WebCamControllerTest, AnotherPageStopsTheCameraAndTheNewScanPageStartsItAgain) {
    OpenPage();
    controller->OnScreenOpen(false);
    EXPECT_FALSE(controller->isStreaming);
    EXPECT_FALSE(ActiveWebCam::Instance().Texture->isPlaying());
    EXPECT_FALSE(group->activeSelf());
    EXPECT_TRUE(placeholder->activeSelf());
    EXPECT_FALSE(image->enabled());

    controller->OnScreenOpen(true);
    StepFrames(4, 1.0 / 30.0);
    EXPECT_TRUE(controller->isStreaming);
    EXPECT_TRUE(ActiveWebCam::Instance().Texture->isPlaying());
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(starts, 2);
}

TEST_F(WebCamControllerTest, TurningTheScreenRestartsTheSameCamera) {
    OpenPage();
    // A copy, not a reference: it keeps the old texture alive after the restart, so that it can be
    // compared and asked whether it still plays.
    const std::shared_ptr<WebCamTexture> before = ActiveWebCam::Instance().Texture;
    const std::string device = ActiveWebCam::Instance().Device.name;
    // 360 wide and 640 high is portrait, which counts as a turn of the screen.
    Screen::SetSize(360, 640);
    StepFrames(1, 1.0 / 30.0);
    EXPECT_NE(ActiveWebCam::Instance().Texture, before);
    EXPECT_FALSE(before->isPlaying());
    EXPECT_EQ(ActiveWebCam::Instance().Device.name, device);
    EXPECT_FALSE(image->enabled()) << "until the restarted camera's first frame";
    EXPECT_TRUE(Logged("On Orientation change: "));
    EXPECT_FLOAT_EQ(controller->rotationVector.z, 0.0f);
    StepFrames(4, 1.0 / 30.0);
    EXPECT_TRUE(image->enabled());
}

TEST_F(WebCamControllerTest, AFinishedRecordingHidesThePreviewGroup) {
    OpenPage();
    WebCamRecorder::OnWebCamFinishRecording.Invoke("clip.mp4");
    EXPECT_FALSE(group->activeSelf());
}

TEST_F(WebCamControllerTest, AnIndexOutsideTheDeviceListSelectsNothing) {
    OpenPage();
    const std::shared_ptr<WebCamTexture> before = ActiveWebCam::Instance().Texture;
    // The list's size is the first index past its end; with two cameras the valid ones are 0 and
    // 1, and this sends 2.
    WebCamSelection::OnWebCamChanged.Invoke(static_cast<int>(WebCamController::WebCamDevices.size()));
    EXPECT_EQ(ActiveWebCam::Instance().Texture, before);
    WebCamSelection::OnWebCamChanged.Invoke(0);
    // Choosing the first camera again still makes a new texture, so a change here shows that a
    // valid index does get through.
    EXPECT_NE(ActiveWebCam::Instance().Texture, before);
}

// A camera lost with or without a take running.
class CameraLossTest : public WebCamControllerTest, public ::testing::WithParamInterface<bool> {
protected:
    // Takes are removed so that none is left to spoil a later count of the files on disk.
    void TearDown() override {
        RemoveRecordings();
        WebCamControllerTest::TearDown();
    }
};

// The page notices a camera that goes away: a take in progress is discarded, nothing of it is kept, and the
// message says which camera stopped and why; the preview waits for another camera.
TEST_P(CameraLossTest, ALostCameraIsReportedAndItsTakeDiscarded) {
    const bool recording = GetParam();
    testing_support::TempFolder folder;
    const std::string clip = (folder.path() / "camera.mp4").string();
    bool ok = false;
    // The camera is played from a video file, three seconds at 30 frames per second, because
    // deleting that file is a loss the test can cause at will.
    engine::test::RunProgram("ffmpeg -y -v error -f lavfi -i color=c=green:size=160x96:rate=30:duration=3 "
                             "-c:v libx264 -pix_fmt yuv420p " + engine::test::Quoted(clip), ok);
    ASSERT_TRUE(ok) << "ffmpeg could not make the camera's video";
    OpenPage();
    CameraDevice camera;
    camera.name = "Synthetic Camera (video)";
    camera.kind = CameraKind::VideoFile;
    camera.path = clip;
    // The page first opens with the default camera; this then replaces it with the one that will
    // be lost.
    controller->SetDevice(camera);
    StepFrames(4, 1.0 / 30.0);
    ASSERT_TRUE(controller->isStreaming);
    std::vector<std::string> events;
    // Both outcomes go into one list, so the end of the test can check their order and number as
    // well as their kind.
    WebCamRecorder::OnWebCamCancelRecording.Subscribe(*recorder,
                                                      [&](const std::string&) { events.push_back("cancel"); });
    WebCamRecorder::OnWebCamFinishRecording.Subscribe(*recorder,
                                                      [&](const std::string&) { events.push_back("finish"); });
    if (recording) {
        // With no countdown the take starts at the end of the press frame, and 20 frames add about
        // 0.67 s to it before the camera goes.
        recorder->SetTimerCountdown(0);
        recorder->RecordButton();
        StepFrames(20, 1.0 / 30.0);
        ASSERT_TRUE(recorder->IsRecording());
    }

    std::filesystem::remove(clip);
    StepFrames(2, 1.0 / 30.0);
    EXPECT_FALSE(recorder->IsRecording());
    EXPECT_FALSE(controller->isStreaming);
    EXPECT_FALSE(image->enabled());
    EXPECT_TRUE(placeholder->activeSelf());
    const ModalCanvas& modal = ModalCanvas::Instance();
    EXPECT_TRUE(StepUntil([&] { return modal.message->IsActive(); }, 60)) << "no message";
    EXPECT_EQ(modal.messageDescription->text,
              "The camera Synthetic Camera (video) stopped: its video file is gone." +
                  std::string(recording ? " The recording was discarded." : ""));
    // The take's file may be deleted some frames after the cancel, so its absence is waited for.
    EXPECT_TRUE(StepUntil([] { return RecordingsOnDisk() == 0; }, 300)) << "the take's file stayed";
    // Ten more frames give a late finish the chance to appear; then a take must have left one
    // cancel, and no take no event.
    StepFrames(10, 1.0 / 30.0);
    EXPECT_EQ(events, recording ? std::vector<std::string>{"cancel"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(WhileRecordingOrNot, CameraLossTest, ::testing::Bool());

class WebCamSelectionTest : public capture_test::CaptureTest {};

TEST_F(WebCamSelectionTest, TheButtonOpensTheListOfDevicesAndClosesItWithoutReadingAgain) {
    SceneObject* holder = SceneObject::Create("Selection");
    holder->SetActive(false);
    SceneObject* mobile = SceneObject::Create("Mobile", &holder->transform());
    SceneObject* desktop = SceneObject::Create("Desktop", &holder->transform());
    Dropdown* dropdown = NewUiObject("Dropdown", &holder->transform()).sceneObject().AddComponent<Dropdown>();
    // The list starts hidden, so the first press opens it and the second closes it.
    dropdown->sceneObject().SetActive(false);
    WebCamSelection* selection = holder->AddComponent<WebCamSelection>();
    selection->mobileButton = mobile;
    selection->desktopButton = desktop;
    selection->dropdown = dropdown;
    // Activating the holder is what lets the component choose between the two buttons, after its
    // references are set.
    holder->SetActive(true);
    EXPECT_TRUE(mobile->activeSelf());
    EXPECT_FALSE(desktop->activeSelf());

    selection->UpdateWebCamOptions();
    EXPECT_TRUE(dropdown->sceneObject().activeSelf());
    ASSERT_EQ(dropdown->options.size(), CameraDevice::List().size());
    EXPECT_EQ(dropdown->options.front().text, CameraDevice::List().front().name);

    // The emptied list is a marker: if closing read the devices again, it would be filled.
    WebCamController::WebCamDevices.clear();
    selection->UpdateWebCamOptions();
    EXPECT_FALSE(dropdown->sceneObject().activeSelf());
    EXPECT_TRUE(WebCamController::WebCamDevices.empty());

    std::vector<int> chosen;
    WebCamSelection::OnWebCamChanged.Subscribe(*selection, [&](int index) { chosen.push_back(index); });
    // The extra option makes sure that index 1 exists on a machine with a single camera.
    dropdown->AddOptions({"Second"});
    dropdown->SetValue(1);
    EXPECT_EQ(chosen, std::vector<int>{1});
}

}  // namespace
