/*
 * Puts a new container between its object and the old parent, then turns the container, so the
 * object keeps its own local rotation on top of the facing.
 */
#include "viewer/comparison/CameraFacingBillboard.h"

#include <glm/gtc/quaternion.hpp>

namespace quorrix::VisualiationTool {

void CameraFacingBillboard::OnCreate() {
    if (autoInit) {
        m_Camera = engine::Camera::main();
        amActive = true;
    }
    initialParent_ = transform().parent();
    myContainer_ = engine::SceneObject::Create(sceneObject().name());
    // Placed before the object moves in, so that the container turns about the object's position.
    myContainer_->transform().SetPosition(transform().position());
    transform().SetParent(&myContainer_->transform(), true);
    myContainer_->transform().SetParent(initialParent_.get(), true);
}

void CameraFacingBillboard::OnLateUpdate() {
    // A label built before its scene's camera finds the camera on its first frame.
    if (autoInit && !m_Camera) m_Camera = engine::Camera::main();
    if (!amActive || !m_Camera || !myContainer_) return;
    const engine::Transform& camera = m_Camera->transform();
    // Uses the camera's direction, not its position, so labels off to the side stay parallel to
    // the view.
    myContainer_->transform().SetRotation(glm::quatLookAtLH(-camera.forward(), camera.up()));
}

}  // namespace quorrix::VisualiationTool
