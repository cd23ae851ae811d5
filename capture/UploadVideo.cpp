/*
 * Drives a video through two requests in sequence: the file goes to the file store, then a record
 * of the stored file goes to the service. The upload's outcome travels through the static events
 * of VideoPlayerController, to which this page subscribes, and a good answer leads on to
 * SendPostToServer. The path is read from VideoPlayerController::VideoPath at both steps, so it
 * has to stay the same until the post is built. Each outcome ends in ToggleTransition, which
 * slides from one screen to the next and remembers the one now wanted.
 */
#include "capture/UploadVideo.h"

#include "api/QuorrixAPIRouter.h"
#include "capture/NewScanPost.h"
#include "capture/VideoPlayerController.h"
#include "common/SingletonSlot.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/net/WebRequest.h"
#include "engine/os/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "overlays/CanvasGroupSlider.h"
#include "overlays/ModalCanvas.h"

#include <filesystem>
#include <string_view>

namespace quorrix {
namespace {

// The error record's own words, whichever field the service put them in.
std::string Reason(const ErrorResponse& error) {
    // The first field with text wins, and the fixed words remain for a record in which both are
    // empty.
    if (!error.Text().empty()) return error.Text();
    if (!error.error.empty()) return error.error;
    return "no answer came";
}

}  // namespace

void UploadVideo::OnCreate() {
    // The upload's own callbacks raise these events instead of calling this page, so the preview
    // player hears the same result and can close.
    VideoPlayerController::OnVideoUploadFail.Subscribe(*this, [this](const ErrorResponse& error) { OnUploadFail(error); });
    VideoPlayerController::OnVideoUploadSuccess.Subscribe(*this,
                                                          [this](const engine::WebRequest& body) { OnUploadSuccess(body); });
}

void UploadVideo::OnEnable() {
    // The page is held in portrait while it is enabled, and OnDisable gives rotation back.
    engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
    if (privateUploadDescription) privateUploadDescription->SetActive(false);
}

void UploadVideo::OnDisable() { engine::Screen::SetOrientation(engine::ScreenOrientation::AutoRotation); }

void UploadVideo::OnScreenOpen(bool newScanPage) {
    // Only opening the new-scan page resets the screens, so opening another page leaves an
    // upload's current screen alone.
    if (!newScanPage) return;
    if (uploadScreen) {
        // ToggleTransition switches off interaction on the screen it leaves, so the upload screen
        // needs it back here.
        if (auto* group = uploadScreen->GetComponent<engine::CanvasGroup>()) group->interactable = true;
        uploadScreen->SetActive(true);
        if (auto* slider = uploadScreen->GetComponent<CanvasGroupSlider>()) slider->SetActiveState();
    }
    for (const engine::Ref<engine::SceneObject>& screen : {uploadingScreen, successfulScreen, failureScreen})
        if (screen) screen->SetActive(false);
    // Recorded along with the reset, so that a slide still running from before does not hide the
    // upload screen when it ends.
    shownScreen_ = uploadScreen;
    sceneObject().SetActive(false);
}

void UploadVideo::UploadVideoFile() {
    const std::string& path = VideoPlayerController::VideoPath;
    const std::string extension = std::filesystem::path(path).extension().string();
    engine::Log::Warning(path);
    engine::Log::Warning(extension);
    // The whole file is read into memory before anything is sent, so an unreadable video fails
    // here, while the upload screen is still showing.
    engine::Result<std::string> bytes = engine::RegularFile::ReadString(path);
    if (!bytes) {
        // This failure raises no upload event, so the preview is not closed by it. The transition
        // starts from uploadScreen because the uploading screen has not been shown yet.
        ToggleTransition(uploadScreen.get(), failureScreen.get());
        ShowFailure("The video cannot be read: " + bytes.error());
        return;
    }
    if (apiRouter == nullptr) return;
    ModalCanvas* modal = SingletonSlot<ModalCanvas>::Find();
    // The modal is optional: without one the upload still runs, but there is no progress panel and
    // no cancel action.
    if (modal) modal->ShowProgress("Uploading video...", [this] { CancelUpload(); });
    // The handle is kept so that CancelUpload can stop this request.
    upload_ = apiRouter->SendFilestackUploadRequest(
        std::filesystem::path(path).filename().string(), NewScanPost::UploadTypeOf(path),
        std::move(*bytes),
        [modal](float sent) {
            if (modal) modal->UpdateProgress(sent);
        },
        [modal](const ErrorResponse& error) {
            // The progress panel is taken down before the event goes out, so listeners that change
            // screens or open a message do so after it has been hidden.
            if (modal) modal->HideProgress();
            VideoPlayerController::OnVideoUploadFail.Invoke(error);
        },
        [modal](const engine::WebRequest& body) {
            if (modal) modal->HideProgress();
            VideoPlayerController::OnVideoUploadSuccess.Invoke(body);
        });
    ToggleTransition(uploadScreen.get(), uploadingScreen.get());
}

void UploadVideo::CancelUpload() {
    // The request is stopped first, then the user returns to the upload screen, where the same
    // video can be sent again.
    upload_.Stop();
    engine::Log::Info("Upload cancelled");
    ToggleTransition(uploadingScreen.get(), uploadScreen.get());
}

void UploadVideo::OnUploadSuccess(const engine::WebRequest& body) {
    // The answer is parsed into a local record, so a malformed one does not overwrite the shared
    // Response.
    FilestackResponse stored;
    const engine::Status read = engine::OverwriteFromJson(body.Text(), stored);
    // Without a link there is no stored file to announce.
    if (!read || stored.url.empty()) {
        // The log line is limited to the first 200 characters, since an unexpected answer may be
        // long.
        engine::Log::Error("The file store's answer is not an upload record: " + body.Text().substr(0, 200));
        ToggleTransition(uploadingScreen.get(), failureScreen.get());
        ShowFailure("The file store's answer could not be understood.");
        return;
    }
    Response = stored;
    SendPostToServer();
}

void UploadVideo::OnUploadFail(const ErrorResponse& error) {
    ToggleTransition(uploadingScreen.get(), failureScreen.get());
    ShowFailure("The upload did not go through: " + Reason(error));
}

void UploadVideo::SendPostToServer() {
    const NewScanPost post = NewScanPost::From(Response, VideoPlayerController::VideoPath);
    engine::Log::Warning("filename: " + Response.filename + " \n handle: " + post.handle + " \n key: " + Response.key +
                         " \n size: " + std::to_string(Response.size) + " \n url: " + Response.url);
    const std::string json = post.ToJson();
    // Without a toggle the scan is posted as public. The flag passed on says whether it is public,
    // so a switched-on private toggle sends "False".
    const bool privateUpload = privateUploadToggle && privateUploadToggle->isOn();
    const std::string publicUpload = privateUpload ? "False" : "True";
    if (apiRouter == nullptr) return;
    apiRouter->SendPostNewScanRequest(
        json, publicUpload, [self = engine::Ref<UploadVideo>(this)](const ErrorResponse& error) {
            if (self) self->PostNewScanFailure(error);
        },
        [self = engine::Ref<UploadVideo>(this)](const engine::WebRequest& body) {
            if (self) self->PostNewScanSuccess(body);
        });
}

void UploadVideo::PostNewScanSuccess(const engine::WebRequest&) {
    engine::Log::Info("New scan posted: " + Response.filename);
    // Success is shown only here, after the service has accepted the record. A finished file
    // upload alone leaves the uploading screen up.
    ToggleTransition(uploadingScreen.get(), successfulScreen.get());
}

void UploadVideo::PostNewScanFailure(const ErrorResponse& error) {
    ToggleTransition(uploadingScreen.get(), failureScreen.get());
    ShowFailure("The service did not take the new scan: " + Reason(error));
}

void UploadVideo::RetryUpload() { ToggleTransition(failureScreen.get(), uploadScreen.get()); }

void UploadVideo::ShowFailure(const std::string& reason) {
    engine::Log::Warning("Upload failed: " + reason);
    if (failureDescription) failureDescription->text = reason + "\nThe video stays where it was; try again.";
}

// The screen being left needs a CanvasGroup and the one being entered a CanvasGroupSlider. If
// either is missing, nothing changes except for a log line.
void UploadVideo::ToggleTransition(engine::SceneObject* lastScreen, engine::SceneObject* desiredScreen) {
    engine::CanvasGroup* lastGroup = lastScreen ? lastScreen->GetComponent<engine::CanvasGroup>() : nullptr;
    CanvasGroupSlider* desiredSlider = desiredScreen ? desiredScreen->GetComponent<CanvasGroupSlider>() : nullptr;
    if (lastGroup == nullptr || desiredSlider == nullptr) {
        engine::Log::Warning("Unable to transition Scenes on " + sceneObject().name());
        return;
    }
    // The old screen stops taking input at once, although it stays visible until the slide ends,
    // so its buttons cannot be pressed a second time meanwhile.
    lastGroup->interactable = false;
    if (auto* desiredGroup = desiredScreen->GetComponent<engine::CanvasGroup>()) desiredGroup->interactable = true;
    // Set before the slide starts, because the end callback compares against it.
    shownScreen_ = desiredScreen;
    engine::Ref<engine::SceneObject> last = lastScreen;
    // A later change may have brought the last screen back before this slide ended.
    desiredSlider->TransitionToActive([this, last] {
        // Example: upload slides to uploading and the user cancels before it ends. shownScreen_ is
        // then the upload screen again, so the first slide's callback leaves it active.
        if (last && last.get() != shownScreen_.get()) last->SetActive(false);
    });
}

}  // namespace quorrix
