/*
 * Turns touches into movement of the rig and supplies the texture its camera draws into. The late
 * update passes the AcceptsInput gate, then sends one moving finger to Orbit and two fingers to
 * Pinch. Both change the rig at once and then stop a running glide, which would otherwise
 * overwrite the change on its next update. The zoom has no field of its own: it is read back from
 * the camera's local z.
 */
#include "viewer/visualizer/VisualizerCamera.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "common/DebugHandler.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "viewer/visualizer/VisualizerCameraAnimation.h"

namespace quorrix {

void VisualizerCamera::OnCreate() {
    camera_ = sceneObject().GetComponent<engine::Camera>();
    cameraAnimation_ = sceneObject().GetComponent<VisualizerCameraAnimation>();
    if (!visualizer) DebugHandler::Warning("No Visualizer Controller reference assigned", debugLevel);
}

bool VisualizerCamera::AcceptsInput() const {
    if (cameraMode != VisualizerCameraMode::Manual || !visualizer) return false;
    const VisualizerSetup setup = visualizer->Setup();
    return setup == VisualizerSetup::Lightweight || (setup == VisualizerSetup::OnPrem && InputEnabled);
}

float VisualizerCamera::Zoom() const { return cameraTransform ? -cameraTransform->localPosition().z : 0.0f; }

void VisualizerCamera::SetZoom(float zoom) {
    if (cameraTransform) cameraTransform->SetLocalPosition({0.0f, 0.0f, -zoom});
}

// The old texture is released even if others still hold it, so they must switch to the new one
// that OnRenderReady brings.
void VisualizerCamera::SetRenderResolution(int width, int height) {
    if (render_) render_->Release();
    render_ = std::make_shared<engine::RenderTexture>(width, height, 24, 4);
    if (camera_) camera_->targetTexture = render_;
    OnRenderReady.Invoke(render_);
}

void VisualizerCamera::SetupSettings(VisualizerSetup setup) {
    if (setup == VisualizerSetup::OnPrem) SetRenderResolution(512, 512);
}

void VisualizerCamera::OnLateUpdate() {
    if (!AcceptsInput()) return;
    const int touches = engine::Input::touchCount();
    if (touches == 1) {
        const engine::Touch touch = engine::Input::GetTouch(0);
        if (engine::Input::IsPointerOverUI(touch.position) || touch.phase != engine::TouchPhase::Moved) return;
        Orbit(touch.deltaPosition);
    } else if (touches == 2) {
        const engine::Touch a = engine::Input::GetTouch(0);
        const engine::Touch b = engine::Input::GetTouch(1);
        if (engine::Input::IsPointerOverUI(a.position) || engine::Input::IsPointerOverUI(b.position)) return;
        // Fingers that spread from 100 to 120 pixels apart give a pinch of -20, which at 0.5 per
        // pixel brings the camera 10 units nearer before the clamp.
        const float before = glm::distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
        Pinch(before - glm::distance(a.position, b.position));
    }
}

void VisualizerCamera::Orbit(glm::vec2 delta) {
    if (!horizontalPivot || !verticalPivot) return;
    // At speed 10 and a frame of 0.02 s the step is 0.2, so a 50 pixel drag turns 10 degrees.
    const float step = touchRotationSpeed * static_cast<float>(engine::Time::deltaTime());
    engine::Transform& pitch = *horizontalPivot;
    pitch.SetLocalRotation(pitch.localRotation() * glm::angleAxis(glm::radians(delta.y * step), glm::vec3(1, 0, 0)));
    verticalPivot->SetLocalRotation(verticalPivot->localRotation() *
                                    glm::angleAxis(glm::radians(delta.x * step), glm::vec3(0, 1, 0)));
    glm::vec3 euler = pitch.localEulerAngles();
    // The angle is wrapped to 0..360 first, so a tilt below zero lands above 180 and is held
    // against the lower limit plus 360. With limits 0 and 25, 30 becomes 25, and 350 (that is,
    // -10) becomes 360, the same as 0.
    float x = std::fmod(std::fmod(euler.x, 360.0f) + 360.0f, 360.0f);
    x = x > 180.0f ? std::max(x, constraintXRotation.x + 360.0f) : std::min(x, constraintXRotation.y);
    pitch.SetLocalEulerAngles({x, euler.y, euler.z});
    if (cameraAnimation_) cameraAnimation_->StopLerping();
}

void VisualizerCamera::Pinch(float pinch) {
    // std::clamp needs x no greater than y here; equal limits pin the zoom to that value.
    SetZoom(std::clamp(Zoom() + pinch * touchZoomSpeed, constraintFOV.x, constraintFOV.y));
    if (cameraAnimation_) cameraAnimation_->StopLerping();
}

}  // namespace quorrix
