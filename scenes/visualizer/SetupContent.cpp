#include "scenes/visualizer/SetupSceneBuilders.h"

#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"
#include "motion/retarget/ModelsInfo.h"
#include "scenes/viewer/ViewerContent.h"
#include "viewer/studio/EnvironmentManager.h"
#include "viewer/studio/ResizeVideoContainer.h"
#include "viewer/visualizer/AnimationController.h"
#include "viewer/visualizer/RawVisualizerContainer.h"
#include "viewer/visualizer/VideoController.h"

namespace quorrix {
namespace {

using engine::SceneObject;

// The rig's view as the scene starts: the point looked at, the pitch and the camera's distance.
constexpr glm::vec3 kLookPoint{0.0f, 1.4f, 0.6f};
constexpr float kInitialPitch = 8.0f;
constexpr float kInitialZoom = 10.0f;

// Vertical pivot (yaw, the point looked at), horizontal pivot (pitch), then the camera `zoom` units behind
// them on the pivot's axis, looking at the point.
SceneObject& BuildCameraRig() {
    SceneObject* vertical = SceneObject::Create("Camera-verticalPivot");
    vertical->transform().SetPosition(kLookPoint);
    SceneObject* horizontal = SceneObject::Create("Camera-horizontalPivot", &vertical->transform());
    horizontal->transform().SetLocalEulerAngles({kInitialPitch, 0.0f, 0.0f});
    SceneObject* camera = SceneObject::Create("Main Camera", &horizontal->transform());
    camera->SetTag("MainCamera");
    camera->transform().SetLocalPosition({0.0f, 0.0f, -kInitialZoom});
    camera->AddComponent<engine::Camera>()->fieldOfView = 45.0f;
    return *camera;
}

}  // namespace

void BuildSetupContent(VisualizerController& hub) {
    BuildCameraRig();
    SceneObject* sun = SceneObject::Create("Directional Light");
    sun->transform().SetEulerAngles({50.0f, 150.0f, 0.0f});
    sun->AddComponent<engine::Light>();

    // The content faces the rig's unturned view (-z), so that yaw 0 shows the characters' front.
    SceneObject* content = SceneObject::Create("VisualizerContainer");
    content->transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    EnvironmentManager* environment = BuildViewerEnvironment(content->transform());
    const ViewerCharacters characters = BuildViewerCharacters(content->transform());

    ResizeVideoContainer* screen = BuildVideoScreen(content->transform());
    auto* video = screen->videoPlayer->sceneObject().AddComponent<VideoController>();
    video->visualizer = &hub;
    video->screen = screen;
    video->gen2Frame = std::make_shared<engine::Material>(glm::vec4(0.12f, 0.12f, 0.13f, 1.0f));
    video->gen3Frame = std::make_shared<engine::Material>(glm::vec4(0.10f, 0.16f, 0.30f, 1.0f));

    auto* animation = SceneObject::Create("AnimationController")->AddComponent<AnimationController>();
    animation->visualizer = &hub;
    animation->retargeting = characters.retargeter;
    animation->videoController = video;

    // The catalogue and the environment follow the scan's rig generation once the setup is up.
    ModelsInfo* models = characters.models;
    hub.OnLoadedVisualizer.Subscribe(*models, [models, environment](VisualizerSetup, const VisualizerController::Scan& scan) {
        const RigType rig = scan ? scan->RigType() : RigType::Gen3;
        models->SetDefaultModel(rig);
        if (rig == RigType::Gen3) environment->SetGen3Preset();
        else environment->SetGen2Preset();
    });

    SceneObject::Create("RawVisualizerContainer")->AddComponent<RawVisualizerContainer>()->visualizer = &hub;
}

}  // namespace quorrix
