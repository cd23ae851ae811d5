#pragma once

#include "engine/render/Camera.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

namespace quorrix::VisualiationTool {

// Turns its object to face the camera: it moves itself into a container of its own name at its place, and
// late in each frame turns the container so that its forward axis points back at the camera.
class CameraFacingBillboard : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::Camera> m_Camera;
    bool amActive = false;
    bool autoInit = true;

    engine::SceneObject* container() const { return myContainer_.get(); }

protected:
    void OnCreate() override;
    void OnLateUpdate() override;

private:
    engine::Ref<engine::Transform> initialParent_;
    engine::Ref<engine::SceneObject> myContainer_;
};

}  // namespace quorrix::VisualiationTool
