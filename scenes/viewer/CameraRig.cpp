#include "scenes/viewer/CameraRig.h"

#include "viewer/orbit/HoriPivot.h"
#include "viewer/orbit/PinchZoom.h"
#include "viewer/orbit/VertPivot.h"

namespace quorrix {

namespace {

// The pan tilts the view once it has carried the pivot two units up or down.
constexpr float kTiltBeyond = 2.0f;

}  // namespace

void BuildCameraRig(engine::SceneObject& camera, glm::vec3 pivot) {
    using engine::SceneObject;
    SceneObject* yawPivot = SceneObject::Create("Camera-horizontalPivot");
    yawPivot->transform().SetPosition(pivot);
    SceneObject* panPivot = SceneObject::Create("Camera-verticalPivot", &yawPivot->transform());
    camera.transform().SetParent(&panPivot->transform());

    auto* pan = panPivot->AddComponent<Quorrix::VertPivot>();
    pan->thresholdTop = pivot.y + kTiltBeyond;
    pan->thresholdBottom = pivot.y - kTiltBeyond;
    pan->rotationSpeed = 1.0f;
    pan->lerpSpeed = 2.0f;
    pan->cameraTopLimit = 100.0f;
    pan->cameraBottomLimit = -50.0f;
    pan->moveSpeed = 1.0f;
    // The tuning panels stay off here: their button would lie over the switch between the studio and AR views.
    pan->showGUI = false;
    auto* yaw = yawPivot->AddComponent<Quorrix::HoriPivot>();
    yaw->qrxVertPivot = pan;
    camera.AddComponent<Quorrix::PinchZoom>()->showGUI = false;
}

}  // namespace quorrix
