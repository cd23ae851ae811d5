/*
 * Assembles the viewer as a tree of scene objects and ties the parts to one PlaybackController.
 * BuildViewerContent makes the cameras and the sun first, then the floor, characters and video
 * screen under a common container, and only then the controller, whose fields point at what was
 * built before it. The interface comes after that, as it takes the finished controller. The AR
 * flag decides the content's scale and whether the recording rig is built.
 */
#include "scenes/viewer/ViewerContent.h"

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "motion/retarget/CharacterCatalogue.h"
#include "motion/retarget/ModelsInfo.h"
#include "engine/render/PrimitiveObject.h"
#include "scenes/parts/SceneParts.h"
#include "scenes/viewer/RecordAndShareRig.h"
#include "scenes/viewer/CameraRig.h"
#include "scenes/viewer/StudioInterface.h"
#include "viewer/studio/EnvironmentManager.h"
#include "viewer/studio/PlaybackController.h"
#include "viewer/studio/RenderingAdjuster.h"
#include "viewer/studio/ResizeVideoContainer.h"

namespace quorrix {

namespace {

using engine::SceneObject;

// The layout's lenses (45 degrees across a wide window, 60 up a tall one) from the camera tour's fixed
// viewpoints, 15 to 30 units out: the studio draws its content three times life size, so that the characters
// and the video fill the view. The AR view keeps life size, which its placement scales.
constexpr float kFieldOfView = 45.0f;
constexpr float kStudioContentScale = 3.0f;
// Given at life size and multiplied by the content scale before use, whereas the camera position
// below is used as it stands in both scenes.
constexpr glm::vec3 kContentTarget{0.0f, 1.2f, -1.7f};
constexpr glm::vec3 kCameraPosition{0.0f, 3.4f, 25.7f};
// The floor has this layer to itself among the objects built here, so that a camera mask can pick
// it out or drop it: bit 8, or 256.
constexpr int kGroundLayer = 8;
constexpr float kFloorScale = 3.0f;

// The fog repeats the second of the three sky colours, so that distant ground fades into the sky
// without a visible edge. Change the two together.
EnvironmentPreset Gen2Preset() {
    EnvironmentPreset preset;
    preset.groundMaterial = std::make_shared<engine::Material>(glm::vec4(0.36f, 0.36f, 0.37f, 1.0f));
    preset.skyboxMaterial = {{0.30f, 0.33f, 0.38f, 1.0f}, {0.55f, 0.57f, 0.60f, 1.0f}, {0.25f, 0.25f, 0.26f, 1.0f}};
    preset.fogColor = {0.55f, 0.57f, 0.60f, 1.0f};
    preset.directionalShadowIntensity = 0.6f;
    return preset;
}

// Darker and bluer than the Gen2 look, with stronger shadows (0.9 against 0.6). The fog again
// matches the second sky colour.
EnvironmentPreset Gen3Preset() {
    EnvironmentPreset preset;
    preset.groundMaterial = std::make_shared<engine::Material>(glm::vec4(0.22f, 0.24f, 0.30f, 1.0f));
    preset.skyboxMaterial = {{0.20f, 0.22f, 0.28f, 1.0f}, {0.38f, 0.40f, 0.46f, 1.0f}, {0.16f, 0.17f, 0.20f, 1.0f}};
    preset.fogColor = {0.38f, 0.40f, 0.46f, 1.0f};
    preset.directionalShadowIntensity = 0.9f;
    return preset;
}

}  // namespace

// The floor hangs below the parent and takes on its scale, while the environment manager is a root
// object of its own. The white given to the plane is only a start, since the presets bring their
// own ground materials.
EnvironmentManager* BuildViewerEnvironment(engine::Transform& parent, engine::Light& sun) {
    SceneObject& floor = engine::PrimitiveObject::Create(engine::PrimitiveType::Plane, "Floor", glm::vec4(1.0f), &parent);
    // The parent's scale comes on top: in the studio, under a container scaled by 3, the floor
    // ends up 9 times the plane's size along x and z.
    floor.transform().SetLocalScale({kFloorScale, 1.0f, kFloorScale});
    floor.SetLayer(kGroundLayer);
    floor.GetComponent<engine::MeshRenderer>()->castShadows = false;
    auto* environment = SceneObject::Create("EnvironmentManager")->AddComponent<EnvironmentManager>();
    environment->ground = floor.GetComponent<engine::MeshRenderer>();
    environment->directionalLight = &sun;
    environment->gen2Preset = Gen2Preset();
    environment->gen3Preset = Gen3Preset();
    // Applied last, because the preset works on the ground, the light and the preset values
    // assigned above.
    environment->SetGen2Preset();
    return environment;
}

// A catalogue that fails to build is logged and not fatal: the models component then stays without
// the catalogue's entries, and both returned pointers are still set.
ViewerCharacters BuildViewerCharacters(engine::Transform& parent) {
    SceneObject* singleModels = SceneObject::Create("SingleModelsCombo", &parent);
    SceneObject* manyModels = SceneObject::Create("ManyModelsCombo", &parent);
    // Of the two containers only the one for single models starts out visible, and it is the one
    // the catalogue's characters are built into.
    manyModels->SetActive(false);
    auto* models = SceneObject::Create("ModelsInfo")->AddComponent<ModelsInfo>();
    models->singleModelsComboContainer = singleModels;
    models->manyModelsComboContainer = manyModels;
    if (auto items = CharacterCatalogue::Build(singleModels->transform(), CharacterCatalogue::DefaultFile()))
        models->modelItems = std::move(*items);
    else
        engine::Log::Error("The character catalogue cannot be built: " + items.error());
    SceneObject* retargeterObject = SceneObject::Create("LiveHumanoidReTargeting");
    auto* retargeter = SceneParts::AddRetargeter(*retargeterObject);
    SceneParts::AddReferenceHandRig(*retargeter);
    retargeter->settingUseBodyPartsCaching = true;
    // Set here so that the first choice of characters, made as the controller comes up, reaches it.
    models->retargeting = retargeter;
    return {models, retargeter};
}

// Two quads share one parent, one for each side of the screen. The player sits on the front quad
// alone, and the resize component holds both quads and their renderers, so it can treat them as a
// pair.
ResizeVideoContainer* BuildVideoScreen(engine::Transform& parent) {
    SceneObject* screenObject = SceneObject::Create("VideoContainer", &parent);
    auto* screen = screenObject->AddComponent<ResizeVideoContainer>();
    SceneObject& front = engine::PrimitiveObject::Create(engine::PrimitiveType::Quad, "VideoPlayerPlaneFront", glm::vec4(1.0f),
                                                 &screenObject->transform());
    SceneObject& back = engine::PrimitiveObject::Create(engine::PrimitiveType::Quad, "VideoPlayerPlaneBack", glm::vec4(1.0f),
                                                &screenObject->transform());
    for (SceneObject* plane : {&front, &back}) {
        plane->SetLayer(ResizeVideoContainer::kFrameLayer);
        // Unlit, so that the sun and its shadows do not tint the video's own colours.
        plane->GetComponent<engine::MeshRenderer>()->material().unlit = true;
    }
    auto* video = front.AddComponent<engine::VideoPlayerComponent>();
    video->player().SetLooping(true);
    screen->videoPlayer = video;
    screen->videoPlayerPlaneFront = &front;
    screen->videoPlayerPlaneBack = &back;
    screen->videoPlayerRendererFrontside = front.GetComponent<engine::MeshRenderer>();
    screen->videoPlayerRendererBackside = back.GetComponent<engine::MeshRenderer>();
    screen->videoFrameMaterial = std::make_shared<engine::Material>(glm::vec4(0.12f, 0.12f, 0.13f, 1.0f));
    return screen;
}

// The order matters: the controller takes pointers to the cameras, characters and screen, and the
// interface and recording rig take the controller or the same cameras and video.
PlaybackController& BuildViewerContent(bool isARScene, std::shared_ptr<QuorrixAPIRouter> router) {
    // Cameras and light.
    const float contentScale = isARScene ? 1.0f : kStudioContentScale;
    // The look-at point has to grow with the content or the camera would aim too low. In the
    // studio (0, 1.2, -1.7) becomes (0, 3.6, -5.1), about 30.8 units from the camera; in AR it
    // stays as it is, about 27.5 units away.
    const glm::vec3 cameraTarget = kContentTarget * contentScale;
    SceneObject* cameraObject = SceneObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    SceneParts::LookAt(cameraObject->transform(), kCameraPosition, cameraTarget);
    cameraObject->AddComponent<engine::Camera>()->fieldOfView = kFieldOfView;
    // A child of the main camera with the same lens, so that it follows every move and its picture
    // of the floor lines up with the main one. It starts inactive and is handed to the controller
    // below.
    SceneObject* groundCameraObject = SceneObject::Create("CameraGround", &cameraObject->transform());
    auto* groundCamera = groundCameraObject->AddComponent<engine::Camera>();
    groundCamera->fieldOfView = kFieldOfView;
    groundCamera->depth = -1.0f;
    groundCamera->cullingMask = 1u << kGroundLayer;
    groundCameraObject->SetActive(false);
    SceneObject* sun = SceneObject::Create("Directional Light");
    sun->transform().SetEulerAngles({50.0f, 150.0f, 0.0f});
    auto* sunLight = sun->AddComponent<engine::Light>();

    // The content: floor, characters and the framed video screen.
    SceneObject* visualizer = SceneObject::Create("VisualizerContainer");
    visualizer->transform().SetLocalScale(glm::vec3(contentScale));
    SceneObject* outer = SceneObject::Create("OuterContentContainer", &visualizer->transform());
    BuildViewerEnvironment(outer->transform(), *sunLight);

    const ViewerCharacters characters = BuildViewerCharacters(outer->transform());
    ModelsInfo* models = characters.models;
    LiveHumanoidReTargetingMultipleTargets* retargeter = characters.retargeter;

    // The pivot the camera tour looks above: the tour's look-at is the initial camera's target.
    BuildCameraRig(*cameraObject, cameraTarget - glm::vec3(0.0f, 10.0f, 0.0f));

    ResizeVideoContainer* screen = BuildVideoScreen(outer->transform());
    engine::VideoPlayerComponent* video = screen->videoPlayer.get();

    SceneObject* controllerObject = SceneObject::Create("PlaybackController");
    auto* controller = controllerObject->AddComponent<PlaybackController>();
    controller->isARScene = isARScene;
    controller->liveHumanoidReTargetingMultipleTargets = retargeter;
    controller->modelsInfo = models;
    controller->videoPlayer = video;
    controller->visualizerContainer = visualizer;
    controller->outerContentContainer = outer;
    controller->cameraGround = groundCameraObject;
    // The two masks differ in the floor alone: the first shows every layer but 8, the second shows
    // all of them. With the first, the floor is left to the ground camera.
    controller->layerMaskMainCamMaskForRenderingTrick = ~(1u << kGroundLayer);
    controller->layerMaskMainCamMaskForRenderingTrick2 = ~0u;
    controller->router = std::move(router);
    // Both cameras are listed, as adjusting one alone would shift the floor against the characters
    // standing on it.
    controller->camerasToAdjustForBottomMenu = {cameraObject->GetComponent<engine::Camera>(), groundCamera};
    SceneObject::Create("RenderingAdjuster")->AddComponent<RenderingAdjuster>()->secondaryCharactersLight = sunLight;

    BuildStudioInterface(*controller, *cameraObject, *video);
    // Recording belongs to the studio only. The rig needs both cameras, since the floor may be
    // drawn by the second one.
    if (!isARScene) BuildRecordAndShare(*cameraObject->GetComponent<engine::Camera>(), *groundCamera, *video);
    return *controller;
}

}  // namespace quorrix
