/*
 * Builds the parts the setup scenes have in common: an orbiting camera, a light, a turned content
 * node and what stands on it. BuildSetupStage makes the first three and can be used alone;
 * BuildSetupContent starts from it, adds the characters and the video screen, then the controllers
 * that drive them, and last the panels, which need the video controller. The objects are wired
 * together by address, with `hub` as the shared link, so `hub` has to outlive the scene. After
 * building, the scan's rig generation reaches the models and the environment through the hub's
 * OnLoadedVisualizer event.
 */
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
#include "viewer/visualizer/VisualizerCamera.h"
#include "viewer/visualizer/VisualizerCameraAnimation.h"

namespace quorrix {
namespace {

using engine::SceneObject;

// The rig's view as the scene starts: the point looked at, the pitch and the camera's distance.
constexpr glm::vec3 kLookPoint{0.0f, 1.4f, 0.6f};
constexpr float kInitialPitch = 8.0f;
constexpr float kInitialZoom = 10.0f;
constexpr float kNearestZoom = 5.0f;
constexpr float kFarthestZoom = 16.0f;

// Vertical pivot (yaw, the point looked at), horizontal pivot (pitch), then the camera `zoom` units behind
// them on the pivot's axis, looking at the point.
VisualizerCamera& BuildCameraRig(VisualizerController& hub) {
    // This pivot sits on the look point itself, so turning it swings the camera around that point
    // instead of moving the view off it.
    SceneObject* vertical = SceneObject::Create("Camera-verticalPivot");
    vertical->transform().SetPosition(kLookPoint);
    SceneObject* horizontal = SceneObject::Create("Camera-horizontalPivot", &vertical->transform());
    // Pitch sits on a child of the yaw pivot, so it tilts about the already turned axis and the
    // horizon stays level at any yaw.
    horizontal->transform().SetLocalEulerAngles({kInitialPitch, 0.0f, 0.0f});
    SceneObject* camera = SceneObject::Create("Main Camera", &horizontal->transform());
    camera->SetTag("MainCamera");
    // Only the local z carries the distance. With both pivots unturned the camera would stand at
    // height 1.4 and z 0.6 - 10 = -9.4.
    camera->transform().SetLocalPosition({0.0f, 0.0f, -kInitialZoom});
    camera->AddComponent<engine::Camera>()->fieldOfView = 45.0f;

    auto* rig = camera->AddComponent<VisualizerCamera>();
    rig->visualizer = &hub;
    rig->verticalPivot = &vertical->transform();
    rig->horizontalPivot = &horizontal->transform();
    rig->cameraTransform = &camera->transform();
    // Despite the field's name these are distances, not angles: the starting 10 and the tour's
    // 8.5, 9 and 12 all lie within 5 to 16, while the lens stays at the 45 set above.
    rig->constraintFOV = {kNearestZoom, kFarthestZoom};
    auto* tour = camera->AddComponent<VisualizerCameraAnimation>();
    tour->visualizerController = &hub;
    // The first stop repeats the rig's starting pitch, look point and distance, so change them
    // together through the constants. The third stop looks 0.3 lower, at height 1.1.
    tour->animationPositions = {{kInitialPitch, 0.0f, kLookPoint, kInitialZoom},
                                {18.0f, -35.0f, kLookPoint, 8.5f},
                                {4.0f, 30.0f, kLookPoint + glm::vec3(0.0f, -0.3f, 0.0f), 9.0f},
                                {22.0f, 15.0f, kLookPoint, 12.0f}};
    return *rig;
}

}  // namespace

SetupStage BuildSetupStage(VisualizerController& hub) {
    VisualizerCamera& camera = BuildCameraRig(hub);
    SceneObject* sun = SceneObject::Create("Directional Light");
    sun->transform().SetEulerAngles({50.0f, 150.0f, 0.0f});
    auto* sunLight = sun->AddComponent<engine::Light>();

    // The content faces the rig's unturned view (-z), so that yaw 0 shows the characters' front.
    SceneObject* content = SceneObject::Create("VisualizerContainer");
    content->transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    // The environment takes the sun's light as a parameter, so the light has to exist before this
    // call.
    EnvironmentManager* environment = BuildViewerEnvironment(content->transform(), *sunLight);
    return {camera, content->transform(), *environment};
}

void BuildSetupContent(VisualizerController& hub) {
    const SetupStage stage = BuildSetupStage(hub);
    // Copied out as a pointer because the handler below keeps it, whereas `stage` is a local that
    // is gone by the time the event fires.
    EnvironmentManager* environment = &stage.environment;
    const ViewerCharacters characters = BuildViewerCharacters(stage.content);

    ResizeVideoContainer* screen = BuildVideoScreen(stage.content);
    auto* video = screen->videoPlayer->sceneObject().AddComponent<VideoController>();
    video->visualizer = &hub;
    video->screen = screen;
    video->gen2Frame = std::make_shared<engine::Material>(glm::vec4(0.12f, 0.12f, 0.13f, 1.0f));
    video->gen3Frame = std::make_shared<engine::Material>(glm::vec4(0.10f, 0.16f, 0.30f, 1.0f));

    // Made after the characters and the video, since it links the retargeter of the one to the
    // controller of the other.
    auto* animation = SceneObject::Create("AnimationController")->AddComponent<AnimationController>();
    animation->visualizer = &hub;
    animation->retargeting = characters.retargeter;
    animation->videoController = video;

    // The catalogue and the environment follow the scan's rig generation once the setup is up.
    ModelsInfo* models = characters.models;
    // `hub` outlives the scene, so the subscription is bound to `models`, an object of this scene,
    // and not left without an owner. The handler also uses `environment`, which therefore has to
    // live as long as `models`.
    hub.OnLoadedVisualizer.Subscribe(*models, [models, environment](VisualizerSetup, const VisualizerController::Scan& scan) {
        // A null scan counts as Gen3. Below, any type other than Gen3 gets the Gen2 environment.
        const RigType rig = scan ? scan->RigType() : RigType::Gen3;
        models->SetDefaultModel(rig);
        if (rig == RigType::Gen3) environment->SetGen3Preset();
        else environment->SetGen2Preset();
    });

    BuildSetupPanels(hub, *video);
    SceneObject::Create("RawVisualizerContainer")->AddComponent<RawVisualizerContainer>()->visualizer = &hub;
}

}  // namespace quorrix
