/*
 * Shows one of two cameras in a UI image and corrects the picture for how the camera delivers it.
 * OnStart picks the devices and builds a texture for each, and SetActiveCamera makes one of them
 * current and plays it. OnUpdate then advances the current texture and, once its size is
 * plausible, applies rotation, flip, aspect ratio and mirroring.
 */
#include "capture/DeviceWebCam.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace quorrix {
namespace {

std::shared_ptr<WebCamTexture> OpenImage(const engine::CameraDevice& device) {
    return std::make_shared<WebCamTexture>(device, 0, 0, 30);
}

}  // namespace

void DeviceWebCam::OnStart() {
    const std::vector<engine::CameraDevice> devices = engine::CameraDevice::List();
    if (devices.empty()) {
        engine::Log::Info("No devices cameras found");
        return;
    }
    // The last listed device is taken as the front camera and the first as the back one. With a
    // single device both are the same, each with its own texture.
    frontCameraDevice = devices.back();
    backCameraDevice = devices.front();
    frontCameraTexture = OpenImage(frontCameraDevice);
    backCameraTexture = OpenImage(backCameraDevice);
    SetActiveCamera(frontCameraTexture);
}

void DeviceWebCam::SetActiveCamera(const std::shared_ptr<WebCamTexture>& cameraToUse) {
    // The running camera is stopped before the next one plays, so this component does not keep
    // both streaming.
    if (activeCameraTexture) activeCameraTexture->Stop();
    activeCameraTexture = cameraToUse;
    const std::vector<engine::CameraDevice> devices = engine::CameraDevice::List();
    const auto named = std::find_if(devices.begin(), devices.end(), [&](const engine::CameraDevice& device) {
        return device.name == cameraToUse->deviceName();
    });
    // The texture gives only a device name, so the full record is looked up for OnUpdate's
    // front-facing test. If the name is no longer listed, the previous record stays.
    if (named != devices.end()) activeCameraDevice = *named;
    if (image) image->texture = cameraToUse;
    (void)cameraToUse->Play();
}

void DeviceWebCam::SwitchCamera() {
    SetActiveCamera(activeCameraTexture == frontCameraTexture ? backCameraTexture : frontCameraTexture);
}

void DeviceWebCam::OnUpdate() {
    if (!activeCameraTexture) return;
    // A lost camera logs why and stops; the prototype then waits as before its first frame.
    static_cast<void>(activeCameraTexture->Update(engine::Time::unscaledDeltaTime()));
    // Below 100 pixels the size is not taken as real yet, and the layout keeps its last values.
    if (activeCameraTexture->width() < 100) {
        engine::Log::Info("Still waiting another frame for correct info...");
        return;
    }
    if (image) {
        // The image is turned against the reported angle: 90 degrees gives z = -90, converted to
        // radians below.
        rotationVector.z = -static_cast<float>(activeCameraTexture->videoRotationAngle());
        image->transform().SetLocalRotation(glm::quat(glm::radians(rotationVector)));
        // fixedRect starts at y = 1 with height -1, so the picture is read from the opposite edge
        // and appears flipped vertically.
        image->uvRect = activeCameraTexture->videoVerticallyMirrored() ? fixedRect : defaultRect;
    }
    if (imageFitter) {
        imageFitter->aspectRatio =
            static_cast<float>(activeCameraTexture->width()) / static_cast<float>(activeCameraTexture->height());
    }
    // An x scale of -1 shows a front camera as a mirror would.
    if (imageParent) imageParent->transform().SetLocalScale(activeCameraDevice.isFrontFacing ? fixedScale : defaultScale);
}

}  // namespace quorrix
