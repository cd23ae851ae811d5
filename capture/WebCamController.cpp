/*
 * Runs the camera preview by reacting to events from the camera, the recorder, the video player
 * and the screen. EnableWebCam waits for a camera and hands the first one to SetDevice, which
 * opens the stream; the start event then sets isStreaming and waits for a first new picture before
 * the image is shown. From there OnUpdate copies texture, rotation, mirroring and aspect ratio to
 * the image whenever the camera has a new frame. The stop event clears isStreaming, and both the
 * per-frame work and the restart on a screen turn do nothing until it is set again.
 */
#include "capture/WebCamController.h"

#include "capture/ActiveWebCam.h"
#include "capture/VideoPlayerController.h"
#include "capture/WebCamRecorder.h"
#include "capture/WebCamSelection.h"
#include "common/SingletonSlot.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/os/Permissions.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "overlays/ModalCanvas.h"
#include "screen/ScreenWatcher.h"

#include <glm/gtc/quaternion.hpp>

namespace quorrix {
namespace {

engine::ScreenOrientation CurrentOrientation() {
    return ScreenWatcher::GetOrientation(engine::Screen::currentResolution());
}

// Every value other than LandscapeLeft is reported as Portrait; the result is used only in the
// log.
std::string OrientationName(engine::ScreenOrientation orientation) {
    return orientation == engine::ScreenOrientation::LandscapeLeft ? "LandscapeLeft" : "Portrait";
}

}  // namespace

std::vector<std::string> WebCamController::permissionsNotGranted() {
    std::vector<std::string> missing;
    for (const std::string& permission : androidPermissions) {
        if (!engine::Permissions::HasUserAuthorizedPermission(permission)) missing.push_back(permission);
    }
    return missing;
}

void WebCamController::OnCreate() {
    // The preview area is hidden when a recording's file is complete, further down, and comes back
    // when the upload ends, whether it failed or succeeded.
    VideoPlayerController::OnVideoUploadFail.Subscribe(*this, [this](const ErrorResponse&) { SetStreamingActive(true); });
    VideoPlayerController::OnVideoUploadSuccess.Subscribe(*this,
                                                          [this](const engine::WebRequest&) { SetStreamingActive(true); });
    // Looked up on this same scene object, so the pointer can be null; OnWebCamLost checks it
    // before use.
    webCamRecorder_ = GetComponent<WebCamRecorder>();
    ActiveWebCam::OnWebCamStartStreaming.Subscribe(*this, [this] { OnWebCamStart(); });
    ActiveWebCam::OnWebCamStopStreaming.Subscribe(*this, [this] { OnWebCamStop(); });
    ActiveWebCam::OnWebCamLost.Subscribe(*this, [this](const std::string& reason) { OnWebCamLost(reason); });
    WebCamRecorder::OnWebCamFinishRecording.Subscribe(*this, [this](const std::string&) { SetStreamingActive(false); });
    WebCamSelection::OnWebCamChanged.Subscribe(*this, [this](int index) { SetDevice(index); });
    ScreenWatcher::Instance().OnOrientationChange.Subscribe(*this,
                                                            [this](engine::ScreenOrientation) { RestartOnTurn(true); });
    WebCamDevices = engine::CameraDevice::List();
    canvasScaler_ = sceneObject().GetComponentInParent<engine::CanvasScaler>();
}

void WebCamController::OnEnable() { engine::Screen::SetOrientation(engine::ScreenOrientation::AutoRotation); }

void WebCamController::OnStart() {
    // The image stays hidden until EnableTextureAfterUpdate has seen a camera frame, so no empty
    // or stale picture is shown.
    SetPreviewEnabled(false);
    if (autoStart) StartRoutine(EnableWebCam());
}

// Switches only the image itself, while SetStreamingActive switches the whole object around it;
// the preview is visible when both are on.
void WebCamController::SetPreviewEnabled(bool enabled) {
    if (streamingImage) streamingImage->SetEnabled(enabled);
}

engine::Routine WebCamController::EnableWebCam() {
    if (const std::vector<std::string> missing = permissionsNotGranted(); !missing.empty()) {
        engine::Permissions::RequestUserPermissions(missing);
    }
    WebCamDevices = engine::CameraDevice::List();
    // The answer to the permission request is not read here. The list is polled once per frame
    // instead, so the routine goes on as soon as a camera appears and keeps waiting while there is
    // none.
    while (WebCamDevices.empty()) {
        co_await engine::NextFrame();
        WebCamDevices = engine::CameraDevice::List();
    }
    co_await engine::EndOfFrame();
    SetDevice(WebCamDevices.front());
}

void WebCamController::SetDevice(const engine::CameraDevice& device) {
    // Hides the old picture before the stream changes. The start event's routine shows the image
    // again once the new stream has delivered a frame.
    SetPreviewEnabled(false);
    SetStreamingActive(true);
    const engine::Status started = ActiveWebCam::StartWebCamStream(device);
    // A failed start is reported to the user but does not leave the method early, so the image
    // still receives whatever texture the active camera holds.
    if (!started) {
        if (ModalCanvas* modal = SingletonSlot<ModalCanvas>::Find()) {
            modal->ShowMessage("Error", "The camera " + device.name + " cannot be opened: " + started.error(), true);
        }
    }
    if (streamingImage) streamingImage->texture = ActiveWebCam::Instance().Texture;
}

void WebCamController::SetDevice(int index) {
    // Indices refer to the list as last refreshed by OnCreate or EnableWebCam. With two cameras, 0
    // and 1 are accepted, while -1 and 2 return without touching the current stream.
    if (index < 0 || index >= static_cast<int>(WebCamDevices.size())) return;
    SetDevice(WebCamDevices[static_cast<std::size_t>(index)]);
}

void WebCamController::SetStreamingActive(bool value) {
    if (streamingParentGameObject) streamingParentGameObject->SetActive(value);
}

void WebCamController::StopStreaming() {
    SetStreamingActive(false);
    ActiveWebCam::StopWebCamStream();
}

void WebCamController::SetStreamingGroup(engine::RawImage* image, engine::RectTransform* parent) {
    // The outgoing image lets go of the camera texture before the new one takes over, so two
    // images never show the stream through this controller.
    if (streamingImage) streamingImage->texture = nullptr;
    if (image != nullptr) {
        image->color = glm::vec4(1.0f);
        image->texture = ActiveWebCam::Instance().Texture;
        // The fitter must sit on the same object as the image. If there is none, imageFitter
        // becomes null and StreamWebCamDevice leaves the aspect ratio alone.
        imageFitter = image->GetComponent<engine::AspectRatioFitter>();
    }
    streamingImage = image;
    imageParent = parent;
}

void WebCamController::OnScreenOpen(bool newScanPage) {
    if (newScanPage) {
        engine::Screen::SetOrientation(engine::ScreenOrientation::AutoRotation);
        SetPreviewEnabled(false);
        sceneObject().SetActive(true);
        if (engine::Transform* parent = transform().parent()) parent->sceneObject().SetActive(true);
        StartRoutine(EnableWebCam());
    } else {
        SetStreamingActive(false);
        // Before any camera started there is nothing to release, and no source to make.
        if (ActiveWebCam::HasInstance()) ActiveWebCam::StopWebCamStream();
    }
}

void WebCamController::OnWebCamStart() {
    for (const engine::Ref<engine::SceneObject>& object : disableWhenStreaming) {
        if (object) object->SetActive(false);
    }
    // Must be set before the routine starts, because EnableTextureAfterUpdate gives up at once
    // when isStreaming is false.
    isStreaming = true;
    StartRoutine(EnableTextureAfterUpdate());
}

engine::Routine WebCamController::EnableTextureAfterUpdate() {
    const std::shared_ptr<WebCamTexture> camera = ActiveWebCam::Instance().Texture;
    if (!isStreaming || !camera || !camera->isPlaying()) co_return;
    // The local keeps the image alive; the wait holds a plain pointer (GCC 12 may destroy a co_await
    // temporary's captures twice).
    const WebCamTexture* watched = camera.get();
    co_await engine::WaitUntil([watched] { return watched->didUpdateThisFrame(); });
    // Runs in the frame in which the camera updated, so the call below passes its own update check
    // and sets texture, rotation and shape right away.
    SetPreviewEnabled(true);
    StreamWebCamDevice();
}

void WebCamController::OnWebCamStop() {
    for (const engine::Ref<engine::SceneObject>& object : disableWhenStreaming) {
        if (object) object->SetActive(true);
    }
    isStreaming = false;
    SetPreviewEnabled(false);
}

// A take without its camera is no recording: it is discarded, and the user is told why.
void WebCamController::OnWebCamLost(const std::string& reason) {
    // Read before the cancel, because CancelRecording clears the very state that these two calls
    // report, and the message below still needs to know whether a take was lost.
    const bool busy = webCamRecorder_ && (webCamRecorder_->IsRecording() || webCamRecorder_->IsOnCountdown());
    if (busy) webCamRecorder_->CancelRecording();
    std::string text = "The camera " + ActiveWebCam::Instance().Device.name + " stopped: " + reason + ".";
    if (busy) text += " The recording was discarded.";
    engine::Log::Error(text);
    if (ModalCanvas* modal = SingletonSlot<ModalCanvas>::Find()) modal->ShowMessage("Error", text, true);
}

void WebCamController::OnUpdate() {
    // Compares against the last orientation seen, which starts as Portrait, so a first update in
    // landscape already counts as a turn. The new value is stored even when nothing is streaming,
    // and the turn is then not repeated later.
    if (const engine::ScreenOrientation now = CurrentOrientation(); now != orientation) {
        orientation = now;
        RestartOnTurn(false);
    }
    StreamWebCamDevice();
}

// Reopens the current camera after a screen turn. The screen watcher's event passes true, so the
// rotation is applied after the restart; the check in OnUpdate passes false, so it is applied
// before. Without a running stream neither happens.
void WebCamController::RestartOnTurn(bool restartFirst) {
    if (!isStreaming) return;
    const std::shared_ptr<WebCamTexture>& camera = ActiveWebCam::Instance().Texture;
    if (restartFirst) SetDevice(ActiveWebCam::Instance().Device);
    ApplyRotation();
    if (!restartFirst) SetDevice(ActiveWebCam::Instance().Device);
    engine::Log::Warning("On Orientation change: (" + std::to_string(rotationVector.x) + ", " +
                         std::to_string(rotationVector.y) + ", " + std::to_string(rotationVector.z) + ")\n" +
                         OrientationName(CurrentOrientation()));
    engine::Log::Warning(std::to_string(camera ? camera->videoRotationAngle() : 0));
}

void WebCamController::ApplyRotation() {
    const std::shared_ptr<WebCamTexture>& camera = ActiveWebCam::Instance().Texture;
    if (!camera || !streamingImage) return;
    // The image is turned against the camera's angle to bring the picture upright: an angle of 90
    // gives z = -90 degrees, converted to about -1.57 radians for the quaternion. The x and y
    // parts keep their values.
    rotationVector.z = -static_cast<float>(camera->videoRotationAngle());
    streamingImage->transform().SetLocalRotation(glm::quat(glm::radians(rotationVector)));
}

void WebCamController::StreamWebCamDevice() {
    const std::shared_ptr<WebCamTexture>& camera = ActiveWebCam::Instance().Texture;
    // Skips frames without a new camera picture, so the image keeps its last settings in between.
    if (!isStreaming || !camera || !camera->didUpdateThisFrame() || !camera->isPlaying()) return;
    if (streamingImage) {
        streamingImage->texture = camera;
        ApplyRotation();
        // FixedRect starts at v = 1 with a height of -1, so it samples from 1 down to 0 and turns
        // a vertically mirrored picture the right way up. DefaultRect samples from 0 to 1.
        streamingImage->uvRect = camera->videoVerticallyMirrored() ? FixedRect : DefaultRect;
    }
    // Before a first frame there is no shape to keep.
    if (imageFitter && camera->height() > 0) imageFitter->aspectRatio = ActiveWebCam::AspectRatio();
}

}  // namespace quorrix
