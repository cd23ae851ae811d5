/*
 * Builds the new-scan page in three layers: the camera with its buttons, the video preview over
 * it, and the upload page on top. The preview's confirm button activates the upload page, where an
 * UploadVideo component is handed four screens to move between. The camera and the upload both
 * listen to the navigation's static screen event, reduced to whether the new-scan page is the one
 * opened. Components find their parts through pointers assigned here, and since later siblings
 * stand over earlier ones, the order of building decides what covers what.
 */
#include <string>

#include "api/QuorrixAPIRouter.h"
#include "app/NavigationController.h"
#include "app/NewScanModule.h"
#include "capture/UploadVideo.h"
#include "capture/VideoPlayerController.h"
#include "capture/WebCamController.h"
#include "capture/WebCamRecorder.h"
#include "capture/WebCamSelection.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "engine/video/VideoPlayerComponent.h"
#include "overlays/CanvasGroupSlider.h"
#include "scenes/app/AppWidgets.h"
#include "scenes/app/SceneBuilders.h"

namespace quorrix {

namespace {

using engine::SceneObject;
namespace layout = app_layout;
namespace ui = app_widgets;

// The countdown before a recording: its button shows the choice and opens the options under it.
void AddCountdownChoice(engine::Transform& page, WebCamRecorder& recorder) {
    // Like the other page buttons, this one takes a numbered slot. Slots 0 to 2 are the links, 3
    // is the record button, 4 closes, 5 opens the gallery and 6 is this one, so a further button
    // needs a new number.
    engine::Button& button = ui::Button("TimerButton", page, layout::PageButton(6), "Countdown");
    recorder.timerButton = button.GetComponent<engine::UiImage>();
    recorder.currentTimerStamp = &ui::Label("Stamp", button.transform(), {260, 12, 56, 30}, "", 20.0f);
    SceneObject& options = ui::Panel("CountdownOptions", page, layout::countdownOptions).sceneObject();
    constexpr int choices[] = {0, 3, 5, 10};
    for (int index = 0; index < 4; ++index) {
        // Copied per turn, so each button keeps its own value: index 2 makes "Countdown5",
        // labelled "5 s", and passes 5 to the recorder. Zero stands for no countdown and is
        // labelled "Off".
        const int seconds = choices[index];
        ui::Button("Countdown" + std::to_string(seconds), options.transform(), layout::CountdownOption(index),
                   seconds != 0 ? std::to_string(seconds) + " s" : "Off")
            .onClick.Subscribe(recorder, [&recorder, &options, seconds] {
                recorder.SetTimerCountdown(seconds);
                options.SetActive(false);
            });
    }
    options.SetActive(false);
    recorder.countdownOptions = &options;
    button.onClick.Subscribe(recorder, [&recorder] { recorder.TimerButtonToggle(); });
    // Sends the recorder's own starting value through the same setter the options use. It comes
    // last, when the button's image and stamp are already assigned, so the setter has them to work
    // with.
    recorder.SetTimerCountdown(recorder.countdownTimer);
}

// The new-scan page's camera: the preview, the countdown and remaining time over it, and the record button.
void AddCamera(engine::Transform& page, engine::Button& recordButton) {
    SceneObject& preview = ui::ColouredPanel("CameraPreview", page, layout::cameraPreview, layout::tabColour).sceneObject();
    SceneObject& image = ui::FullPanel("Image", preview.transform()).sceneObject();
    // The whole camera picture stays visible inside the preview, whatever its shape, and the
    // panel's colour fills the rest.
    auto* fitter = image.AddComponent<engine::AspectRatioFitter>();
    fitter->aspectMode = engine::AspectRatioFitter::AspectMode::FitInParent;
    auto* controller = page.sceneObject().AddComponent<WebCamController>();
    controller->streamingParentGameObject = &preview;
    controller->streamingImage = image.AddComponent<engine::RawImage>();
    controller->imageFitter = fitter;
    // The event carries whichever screen was opened; the controller is told true for the new-scan
    // page and false for any other, so leaving the page reaches it as well.
    NavigationController::OnScreenOpen.Subscribe(
        *controller, [controller](MenuScreens opened) { controller->OnScreenOpen(opened == MenuScreens::NewScan); });

    auto* recorder = page.sceneObject().AddComponent<WebCamRecorder>();
    // A child of the preview and made after the image, so the large digits stand over the camera
    // picture. The remaining time below hangs on the page instead, in a rectangle of its own.
    recorder->countdownText = &ui::Label("Countdown", preview.transform(), layout::cameraCountdown, "", 64.0f);
    recorder->recordingTimerParent = &ui::Panel("RemainingTime", page, layout::recordingTime).sceneObject();
    recorder->recordingTimerText =
        &ui::Label("Text", recorder->recordingTimerParent->transform(), {0, 0, 320, 30}, "", 20.0f);
    recorder->recordingTimerParent->SetActive(false);
    // Covers the record button exactly: it starts at the button's own corner and takes the size of
    // slot 3, the slot in which FillNewScanPage places that button. Moving the button to a slot of
    // another size means changing both. The one button starts and stops, and this face reads
    // "Stop" while it is shown.
    SceneObject& redFlag = ui::ColouredPanel("RecordingRedFlag", recordButton.transform(),
                                             {0, 0, layout::PageButton(3).width, layout::PageButton(3).height},
                                             layout::PageHeaderColour(0))
                               .sceneObject();
    ui::Label("Text", redFlag.transform(), {16, 12, 280, 30}, "Stop", 20.0f);
    redFlag.SetActive(false);
    recorder->recordingRedFlag = &redFlag;
    recordButton.onClick.Subscribe(*recorder, [recorder] { recorder->RecordButton(); });
    AddCountdownChoice(page, *recorder);
}

// The camera-choice button and the drop-down of camera devices it opens; a choice restarts the preview on it.
void AddCameraChoice(engine::Transform& page) {
    engine::Button& button = ui::Button("CameraChoiceButton", page, layout::cameraChoiceButton, "Camera");
    engine::RectTransform& face = ui::ColouredPanel("CameraDropdown", page, layout::cameraDropdown, layout::fieldColour);
    auto* dropdown = face.sceneObject().AddComponent<engine::Dropdown>();
    dropdown->captionText = &ui::Label("Label", face.transform(), {10, 6, 280, 30}, "", 18.0f);
    dropdown->captionText->color = {0.08f, 0.09f, 0.12f, 1.0f};
    face.sceneObject().SetActive(false);
    // Created inactive: the selection takes its drop-down when it wakes.
    button.sceneObject().SetActive(false);
    auto* selection = button.sceneObject().AddComponent<WebCamSelection>();
    selection->mobileButton = &button.sceneObject();
    selection->dropdown = dropdown;
    // Waking happens here, so anything the selection needs when it wakes has to be assigned above
    // this line.
    button.sceneObject().SetActive(true);
    button.onClick.Subscribe(*selection, [selection] { selection->UpdateWebCamOptions(); });
}

// The new-scan page's camera and links, and a way back: the page hides the bottom bar.
void FillNewScanPage(engine::Transform& page, NavigationController& navigation) {
    // The record button is made as an argument, so it exists before AddCamera adds the preview and
    // the red face that goes on the button.
    AddCamera(page, ui::Button("RecordButton", page, layout::PageButton(3), "Record"));
    AddCameraChoice(page);
    auto* links = page.sceneObject().AddComponent<NewScanModule>();
    ui::Button("AppStoreButton", page, layout::PageButton(0), "App Store")
        .onClick.Subscribe(*links, [links] { links->TriggerAppStoreLink_iOSAppStore(); });
    ui::Button("GooglePlayButton", page, layout::PageButton(1), "Google Play")
        .onClick.Subscribe(*links, [links] { links->TriggerAppStoreLink_GoolPlayStore(); });
    ui::Button("WebsiteButton", page, layout::PageButton(2), "Website")
        .onClick.Subscribe(*links, [links] { links->TriggerWebsiteLink(); });
    ui::Button("CloseButton", page, layout::PageButton(4), "Close")
        .onClick.Subscribe(navigation, [&navigation] { navigation.SetExploreToggleActive(); });
}


// The preview of a recording or of a picked video, over the page; hidden until a video comes.
VideoPlayerController& AddPreview(engine::Transform& page) {
    // The player component goes on before its controller, which shares the object. The backdrop is
    // made before the video frame and so lies behind it. The object itself is left active here:
    // AddUploadPage hides the preview's parts once the buttons are there too.
    SceneObject& preview = ui::FullPanel("RecordingPreview", page).sceneObject();
    preview.AddComponent<engine::VideoPlayerComponent>();
    engine::UiImage& backdrop = *ui::ColouredPanel("Background", preview.transform(), layout::newScanOverlay,
                                                   layout::previewColour)
                                     .sceneObject()
                                     .GetComponent<engine::UiImage>();
    engine::RectTransform& frame = ui::Panel("VideoFrame", preview.transform(), layout::previewVideo);
    SceneObject& image = ui::FullPanel("Video", frame.transform()).sceneObject();
    auto* fitter = image.AddComponent<engine::AspectRatioFitter>();
    fitter->aspectMode = engine::AspectRatioFitter::AspectMode::FitInParent;
    auto* controller = preview.AddComponent<VideoPlayerController>();
    controller->background = &backdrop;
    controller->rawImage = image.AddComponent<engine::RawImage>();
    controller->imageParent = &frame;
    controller->imageFitter = fitter;
    return *controller;
}

// One of the upload page's screens: it slides in over the others, with its colour in the strip at its top.
SceneObject& UploadScreen(const std::string& name, engine::Transform& uploadPage, glm::vec4 colour,
                          const std::string& title) {
    // The background spans the overlay, so an open screen covers the ones made before it. The
    // canvas group is added ahead of the slider, which can then find it on the same object.
    SceneObject& screen = ui::FullPanel(name, uploadPage).sceneObject();
    ui::ColouredPanel("Background", screen.transform(), layout::newScanOverlay, layout::backgroundColour);
    screen.AddComponent<engine::CanvasGroup>();
    screen.AddComponent<CanvasGroupSlider>();
    SceneObject& strip = ui::ColouredPanel("Strip", screen.transform(), layout::uploadStateStrip, colour).sceneObject();
    ui::Label("Title", strip.transform(), {12, 6, 376, 30}, title, 22.0f);
    return screen;
}

// The upload page with its four screens, opened by the preview's confirm button.
void AddUploadPage(engine::Transform& page, QuorrixAPIRouter& router, VideoPlayerController& preview) {
    // The page is built while active and switched off at the very end, after its screens, fields
    // and subscriptions are in place.
    SceneObject& uploadPage = ui::FullPanel("UploadPage", page).sceneObject();
    auto* upload = uploadPage.AddComponent<UploadVideo>();
    upload->apiRouter = &router;

    SceneObject& choose = UploadScreen("UploadScreen", uploadPage.transform(), layout::uploadScreenColour, "Upload");
    SceneObject& row = ui::ColouredPanel("PrivateUploadToggle", choose.transform(), layout::privateToggle,
                                         layout::buttonColour)
                           .sceneObject();
    SceneObject& check = ui::ColouredPanel("Checkmark", row.transform(), {8, 8, 24, 24}, layout::tabOnColour).sceneObject();
    ui::Label("Label", row.transform(), {44, 8, 270, 30}, "Upload privately", 20.0f);
    auto* toggle = row.AddComponent<engine::Toggle>();
    toggle->graphic = check.GetComponent<engine::UiImage>();
    // Uploads start out public, and setting the toggle this way raises no change event.
    toggle->SetIsOnWithoutNotify(false);
    upload->privateUploadToggle = toggle;
    engine::Text& description = ui::Label("PrivateUploadDescription", choose.transform(), layout::uploadNote,
                                          "A private scan is shown to you alone: it stays out of the explore feed.",
                                          18.0f);
    upload->privateUploadDescription = &description.sceneObject();
    // The note follows the toggle on each change; the null check lets the upload work without a
    // note.
    toggle->onValueChanged.Subscribe(*upload, [upload](bool isOn) {
        if (upload->privateUploadDescription) upload->privateUploadDescription->SetActive(isOn);
    });
    ui::Button("UploadButton", choose.transform(), layout::overlayButton, "Upload")
        .onClick.Subscribe(*upload, [upload] { upload->UploadVideoFile(); });
    upload->uploadScreen = &choose;

    SceneObject& uploading =
        UploadScreen("UploadingScreen", uploadPage.transform(), layout::uploadingScreenColour, "Uploading");
    ui::Label("Text", uploading.transform(), layout::uploadNote, "Your video is on its way to the service...", 20.0f);
    upload->uploadingScreen = &uploading;

    SceneObject& done = UploadScreen("SuccessfulScreen", uploadPage.transform(), layout::uploadSuccessColour, "Uploaded");
    ui::Label("Text", done.transform(), layout::uploadNote,
              "Your video was uploaded. The new scan is being processed.", 20.0f);
    upload->successfulScreen = &done;

    SceneObject& failed = UploadScreen("FailureScreen", uploadPage.transform(), layout::uploadFailureColour, "Upload failed");
    // Starts empty, for the upload component to fill with the reason for a failure.
    upload->failureDescription = &ui::Label("Text", failed.transform(), layout::uploadNote, "", 20.0f);
    ui::Button("RetryButton", failed.transform(), layout::overlayButton, "Try again")
        .onClick.Subscribe(*upload, [upload] { upload->RetryUpload(); });
    upload->failureScreen = &failed;

    // The first screen is left active, so opening the upload page starts at the choice between a
    // private and a public upload.
    for (SceneObject* screen : {&uploading, &done, &failed}) screen->SetActive(false);
    // The upload gets the same yes or no as the camera: true when the new-scan page opens, false
    // when another page does.
    NavigationController::OnScreenOpen.Subscribe(
        *upload, [upload](MenuScreens opened) { upload->OnScreenOpen(opened == MenuScreens::NewScan); });

    // Both buttons belong to the preview, so they stand over the page together with the video.
    // Confirming just activates the upload page; the upload itself starts from the button on its
    // first screen.
    engine::Button& confirm = ui::Button("ConfirmButton", preview.transform(), layout::overlayButton, "Upload this video");
    confirm.onClick.Subscribe(uploadPage, [&uploadPage] { uploadPage.SetActive(true); });
    preview.confirmButton = &confirm;
    engine::Button& back = ui::Button("ReturnButton", preview.transform(), layout::overlaySecondButton, "Back");
    back.onClick.Subscribe(preview, [controller = &preview] { controller->ReturnButton(); });
    preview.returnButton = &back;
    // Called after both buttons are assigned, so that the controller can hide them along with the
    // rest of the preview.
    preview.SetComponentsActive(false);
    uploadPage.SetActive(false);
}

}  // namespace

void BuildNewScanPage(engine::Transform& page, NavigationController& navigation, QuorrixAPIRouter& router) {
    FillNewScanPage(page, navigation);
    VideoPlayerController& preview = AddPreview(page);
    // The button needs the preview's controller, so it can't be made before the preview. That
    // leaves it as the later sibling, standing over the preview until the move below. The upload
    // page is made after the move and so ends up on top without one.
    ui::Button("GalleryButton", page, layout::PageButton(5), "Pick from gallery")
        .onClick.Subscribe(preview, [controller = &preview] { controller->PickVideoFileFromGallery(); });
    // The overlays stand over the page's buttons: the preview first, the upload page over it.
    preview.transform().SetAsLastSibling();
    AddUploadPage(page, router, preview);
}

}  // namespace quorrix
