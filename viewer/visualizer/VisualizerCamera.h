#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "common/DebugLevel.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Behaviour.h"
#include "viewer/visualizer/VisualizerCameraMode.h"
#include "viewer/visualizer/VisualizerController.h"

namespace quorrix {

class VisualizerCameraAnimation;

// The viewer's camera rig: a vertical pivot that turns about the up axis and stands at the point looked at,
// a horizontal pivot below it that tilts, and the camera `zoom` units behind them looking at that point.
// In manual mode one finger orbits and two fingers zoom.
class VisualizerCamera : public engine::Behaviour {
public:
    engine::Event<const std::shared_ptr<engine::RenderTexture>&> OnRenderReady;

    // Scene data.
    VisualizerCameraMode cameraMode = VisualizerCameraMode::Animated;
    engine::Ref<VisualizerController> visualizer;
    engine::Ref<engine::Transform> horizontalPivot;
    engine::Ref<engine::Transform> verticalPivot;
    engine::Ref<engine::Transform> cameraTransform;
    float touchRotationSpeed = 10.0f;  // degrees per pixel per second
    float touchZoomSpeed = 0.5f;       // zoom per pixel of pinch
    glm::vec2 constraintXRotation{0.0f, 25.0f};
    glm::vec2 constraintFOV{40.0f, 40.0f};  // lowest and highest zoom
    DebugLevel debugLevel = DebugLevel::DevelopmentBuild;
    bool InputEnabled = false;  // touches allowed in the on-premises setup

    VisualizerCameraMode CameraMode() const { return cameraMode; }
    engine::Camera* Camera() const { return camera_.get(); }
    // Touches and keys move the rig only in manual mode, in the lightweight setup or, while the pointer is
    // over the picture that shows this camera, in the on-premises one.
    bool AcceptsInput() const;

    float Zoom() const;
    void SetZoom(float zoom);

    void SetRenderResolution(int width, int height);
    void LoadSettings(VisualizerSetup setup, const VisualizerController::Scan&) { SetupSettings(setup); }
    void SetupSettings(VisualizerSetup setup);

protected:
    void OnCreate() override;
    void OnLateUpdate() override;

private:
    void Orbit(glm::vec2 delta);
    void Pinch(float pinch);

    engine::Ref<engine::Camera> camera_;
    engine::Ref<VisualizerCameraAnimation> cameraAnimation_;
    std::shared_ptr<engine::RenderTexture> render_;
};

}  // namespace quorrix
