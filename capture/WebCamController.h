#pragma once

#include "engine/core/Object.h"
#include "engine/core/Result.h"
#include "engine/core/Routine.h"
#include "engine/media/CameraDevice.h"
#include "engine/os/Screen.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Rect.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace engine {
class AspectRatioFitter;
class CanvasScaler;
class RawImage;
class RectTransform;
}  // namespace engine

namespace quorrix {

class WebCamRecorder;

// The new-scan page's camera: asks for the permissions, starts the first camera when the page opens and
// stops it when another opens, and keeps the preview upright and undistorted as the screen turns.
class WebCamController : public engine::Behaviour {
public:
    static inline const std::vector<std::string> androidPermissions = {
        "android.permission.CAMERA", "android.permission.RECORD_AUDIO",
        "android.permission.READ_EXTERNAL_STORAGE", "android.permission.WRITE_EXTERNAL_STORAGE"};
    static inline std::vector<engine::CameraDevice> WebCamDevices;
    static constexpr engine::Rect DefaultRect{0.0f, 0.0f, 1.0f, 1.0f};
    static constexpr engine::Rect FixedRect{0.0f, 1.0f, 1.0f, -1.0f};

    // Scene data.
    engine::Ref<engine::SceneObject> streamingParentGameObject;
    engine::Ref<engine::RawImage> streamingImage;
    engine::Ref<engine::RectTransform> imageParent;
    engine::Ref<engine::AspectRatioFitter> imageFitter;
    std::vector<engine::Ref<engine::SceneObject>> disableWhenStreaming;
    bool autoStart = true;

    bool isStreaming = false;
    glm::vec3 rotationVector{0.0f};
    engine::ScreenOrientation orientation = engine::ScreenOrientation::Portrait;

    engine::RawImage* StreamingImage() const { return streamingImage.get(); }
    engine::CanvasScaler* CanvasScaler() const { return canvasScaler_.get(); }

    void SetDevice(const engine::CameraDevice& device);
    // An index into WebCamDevices; one outside it selects nothing.
    void SetDevice(int index);
    void SetStreamingActive(bool value);
    void StopStreaming();
    void SetStreamingGroup(engine::RawImage* image, engine::RectTransform* parent);
    void SwitchCamera() {}
    // The navigation's page-opened event: the new-scan page or another one.
    void OnScreenOpen(bool newScanPage);

    // The entries of androidPermissions not granted yet, in table order.
    static std::vector<std::string> permissionsNotGranted();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Routine EnableWebCam();
    engine::Routine EnableTextureAfterUpdate();
    void OnWebCamStart();
    void OnWebCamStop();
    void OnWebCamLost(const std::string& reason);
    void StreamWebCamDevice();
    void ApplyRotation();
    void RestartOnTurn(bool restartFirst);
    void SetPreviewEnabled(bool enabled);

    WebCamRecorder* webCamRecorder_ = nullptr;
    engine::Ref<engine::CanvasScaler> canvasScaler_;
};

}  // namespace quorrix
