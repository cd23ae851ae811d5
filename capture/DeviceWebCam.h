#pragma once

#include "capture/WebCamTexture.h"
#include "engine/core/Object.h"
#include "engine/media/CameraDevice.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Rect.h"

#include <glm/vec3.hpp>

#include <memory>

namespace engine {
class AspectRatioFitter;
class RawImage;
class RectTransform;
}  // namespace engine

namespace quorrix {

// A front or back camera shown in an image, with a switch between the two; it opens its own camera images
// and leaves the live camera alone.
class DeviceWebCam : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::RawImage> image;
    engine::Ref<engine::RectTransform> imageParent;
    engine::Ref<engine::AspectRatioFitter> imageFitter;

    engine::CameraDevice frontCameraDevice;
    engine::CameraDevice backCameraDevice;
    engine::CameraDevice activeCameraDevice;
    std::shared_ptr<WebCamTexture> frontCameraTexture;
    std::shared_ptr<WebCamTexture> backCameraTexture;
    std::shared_ptr<WebCamTexture> activeCameraTexture;
    glm::vec3 rotationVector{0.0f};
    engine::Rect defaultRect{0.0f, 0.0f, 1.0f, 1.0f};
    engine::Rect fixedRect{0.0f, 1.0f, 1.0f, -1.0f};
    glm::vec3 defaultScale{1.0f, 1.0f, 1.0f};
    glm::vec3 fixedScale{-1.0f, 1.0f, 1.0f};

    void SetActiveCamera(const std::shared_ptr<WebCamTexture>& cameraToUse);
    void SwitchCamera();

protected:
    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace quorrix
