/*
 * Builds a scene in which the camera circles the characters on a sphere: light, environment and
 * characters come first, then a pivot at the sphere's centre with the camera as its child. Turning
 * the pivot carries the camera around, while the zoom sits on the camera itself.
 */
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/SceneObject.h"
#include "scenes/parts/SceneParts.h"
#include "scenes/viewer/SceneBuilders.h"
#include "scenes/viewer/ViewerContent.h"
#include "common/RigType.h"
#include "motion/retarget/ModelsInfo.h"
#include "viewer/orbit/PinchZoom.h"
#include "viewer/orbit/VertPivot_Sphere.h"

namespace quorrix {

namespace {

constexpr glm::vec3 kOrbitCentre{0.0f, 1.0f, 0.0f};
constexpr float kOrbitRadius = 12.0f;
constexpr float kFieldOfView = 25.0f;

}  // namespace

void BuildSphereOrbitScene(engine::Scene&) {
    using engine::SceneObject;
    SceneObject* sun = SceneObject::Create("Directional Light");
    sun->transform().SetEulerAngles({50.0f, 150.0f, 0.0f});
    SceneObject* content = SceneObject::Create("Content");
    BuildViewerEnvironment(content->transform(), *sun->AddComponent<engine::Light>());
    BuildViewerCharacters(content->transform()).models->SetDefaultModel(RigType::Gen3);

    // The camera on a sphere about the characters: the pivot at the centre tilts and turns it.
    SceneObject* pivot = SceneObject::Create("Camera-spherePivot");
    pivot->transform().SetPosition(kOrbitCentre);
    SceneObject* camera = SceneObject::Create("Main Camera", &pivot->transform());
    camera->SetTag("MainCamera");
    // Puts the camera at (0, 1, 12), looking back along -z at the centre (0, 1, 0). As the pivot
    // lies there, its turns keep the distance of 12.
    SceneParts::LookAt(camera->transform(), kOrbitCentre + glm::vec3(0.0f, 0.0f, kOrbitRadius), kOrbitCentre);
    camera->AddComponent<engine::Camera>()->fieldOfView = kFieldOfView;
    camera->AddComponent<Quorrix::PinchZoom>();
    pivot->AddComponent<Quorrix::VertPivot_Sphere>();
}

}  // namespace quorrix
