/*
 * Runs a start-up routine that checks camera permission, then microphone permission, and finally
 * opens the first listed camera and puts it on a material. Each permission is requested and then
 * read one frame later. OnUpdate advances the texture as soon as the routine has created it, and
 * does nothing before that.
 */
#include "capture/VideoCameraController.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/media/CameraDevice.h"
#include "engine/os/CaptureDevices.h"
#include "engine/os/Permissions.h"
#include "engine/render/Material.h"
#include "engine/render/RendererComponent.h"

namespace quorrix {

void VideoCameraController::OnStart() { StartRoutine(Stream()); }

engine::Routine VideoCameraController::Stream() {
    const std::vector<engine::CameraDevice> devices = engine::CameraDevice::List();
    for (const engine::CameraDevice& device : devices) engine::Log::Info("Name: " + device.name);
    // The desktop answers a permission at once: it is whether the device opens.
    engine::Permissions::RequestUserPermissions({engine::Permissions::kCamera});
    co_await engine::NextFrame();
    if (!engine::Permissions::HasUserAuthorizedPermission(engine::Permissions::kCamera)) {
        engine::Log::Info("webcam not found");
        foundVideoCamera = false;
        // Leaving here keeps cameraTexture_ null, so OnUpdate stays idle and the material is
        // untouched.
        co_return;
    }
    engine::Log::Info("webcam found");
    foundVideoCamera = true;

    for (const std::string& microphone : engine::CaptureDevices::Microphones()) {
        engine::Log::Info("Name: " + microphone);
    }
    engine::Permissions::RequestUserPermissions({engine::Permissions::kRecordAudio});
    co_await engine::NextFrame();
    // The microphone's result is only logged. A refusal does not hold back the camera picture.
    engine::Log::Info(engine::Permissions::HasUserAuthorizedPermission(engine::Permissions::kRecordAudio)
                          ? "Microphone found"
                          : "Microphone not found");

    // Permission alone does not prove that a device was listed, and front() on an empty vector is
    // undefined.
    if (devices.empty()) co_return;
    cameraTexture_ = std::make_shared<WebCamTexture>(devices.front(), targetWidth, targetHeight, targetFPS);
    // The material shares ownership of the picture with this component, which goes on updating it.
    if (targetRenderer) targetRenderer->material().mainTexture = cameraTexture_;
    (void)cameraTexture_->Play();
}

void VideoCameraController::OnUpdate() {
    // A lost camera logs why and stops.
    if (cameraTexture_) static_cast<void>(cameraTexture_->Update(engine::Time::unscaledDeltaTime()));
}

}  // namespace quorrix
