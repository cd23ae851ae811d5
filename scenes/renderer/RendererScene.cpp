/*
 * Assembles the scene that renders scans beside their video: cameras, light, floor, framed screen,
 * characters and the components that run them. Most components share one controller object, which
 * is also the main camera. The objects are created first and then handed to the fetcher and the
 * driver, which both work on the same screen. Settings supply the service details, the default
 * mesh and the video script, and the driver comes back to the caller holding the command line's
 * arguments.
 */
#include "scenes/renderer/RendererScene.h"

#include <filesystem>
#include <memory>

#include "common/RigType.h"
#include "engine/core/Log.h"
#include "engine/os/CommandLine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/Settings.h"
#include "motion/retarget/CharacterCatalogue.h"
#include "motion/retarget/LiveHumanoidReTargetingMultipleTargets.h"
#include "renderer/ColorControls.h"
#include "renderer/GeometryGenerator.h"
#include "renderer/GetFromS3.h"
#include "engine/render/PrimitiveObject.h"
#include "renderer/RendererLayers.h"
#include "renderer/Screenshooter.h"
#include "renderer/StartServerApp.h"
#include "renderer/VideoScreen.h"
#include "scenes/parts/SceneParts.h"

namespace quorrix {

namespace {

using engine::SceneObject;
using engine::Settings;

// The camera stands 9 units in front of the screen and aims at a point 1.6 high in the screen's
// own plane, so it looks down by about 2.5 degrees.
constexpr glm::vec3 kCameraPosition{0.0f, 2.0f, 6.0f};
constexpr glm::vec3 kCameraTarget{0.0f, 1.6f, -3.0f};
constexpr glm::vec3 kScreenPosition{0.0f, 0.0f, -3.0f};
// Both cameras clear to this colour, so the backdrop does not change when the ground camera takes
// part.
constexpr glm::vec4 kBackground{0.16f, 0.16f, 0.17f, 1.0f};
// The characters stand on the floor in the light's shadow, as dark as the studio's Gen3 look.
constexpr float kShadowStrength = 0.9f;

// The script ships next to the program. A bare name would be looked up on PATH and might run another
// program of that name, so without the program's own folder there is no default.
std::filesystem::path DefaultVideoScript() {
    std::error_code error;
    // The link names the running program whatever the working directory is. The error_code form
    // reports a failure as a value, so a missing link ends in the log and not in an exception.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        engine::Log::Error("The renderer's own folder is unknown; set render_video_script to the video script");
        return {};
    }
    return program.parent_path() / "framesToVideo.sh";
}

// The addresses, buckets and keys are read from settings named render_ and so on, straight into
// the fetcher's fields. The fetcher must exist before this runs.
void ReadServiceSettings(GetFromS3& fetcher) {
    Settings::ReadInto("render_qrx_api", fetcher.QrxApi);
    Settings::ReadInto("render_qrx_api_key", fetcher.QrxApiKey);
    Settings::ReadInto("render_wp_api", fetcher.WP_API);
    Settings::ReadInto("render_s3_region", fetcher.S3Region);
    Settings::ReadInto("render_s3_bucket_video", fetcher.S3BucketVideo);
    Settings::ReadInto("render_s3_bucket_archives", fetcher.S3BucketArchives);
    Settings::ReadInto("render_s3_access_key_id", fetcher.S3AWSAccessKeyId);
    Settings::ReadInto("render_s3_secret_access_key", fetcher.S3AWSSecretAccessKey);
    Settings::ReadInto("render_s3_endpoint", fetcher.S3Endpoint);
}

// The scan's pose reaches the chosen character through the rig generation's source humanoid.
void AddRetargeting(SceneObject& controller, GetFromS3& fetcher) {
    auto* retargeter = SceneParts::AddRetargeter(controller);
    SceneParts::AddReferenceHandRig(*retargeter);
    retargeter->settingUseBodyPartsCaching = true;
    // The generation to start with; the sources for Legacy and Gen2 have been set up beside it by
    // AddRetargeter.
    retargeter->rigType = RigType::Gen3;
    fetcher.liveHumanoidReTargetingMultipleTargets = retargeter;
}

}  // namespace

// Order matters in places: colours are read from ColorControls while the floor and the frame are
// built, and the fetcher's default mesh depends on the catalogue being loaded.
StartServerApp& BuildRendererScene(engine::Scene&) {
    // Each layer number becomes one bit, so layers can be joined with | into the masks that decide
    // what a camera draws.
    const std::uint32_t ground = RendererLayers::Bit(RendererLayers::kGround);
    const std::uint32_t video = RendererLayers::Bit(RendererLayers::kVideo);
    const std::uint32_t characters = RendererLayers::Bit(RendererLayers::kDefault);

    // The main camera and the renderer's components.
    SceneObject* controller = SceneObject::Create("SceneController");
    controller->SetTag("MainCamera");
    SceneParts::LookAt(controller->transform(), kCameraPosition, kCameraTarget);
    auto* camera = controller->AddComponent<engine::Camera>();
    camera->fieldOfView = 40.0f;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = kBackground;
    // Kept at hand because the floor and the back of the screen take their colours from it further
    // down.
    auto* colours = controller->AddComponent<ColorControls>();
    auto* grid = controller->AddComponent<GeometryGenerator>();
    auto* fetcher = controller->AddComponent<GetFromS3>();
    auto* driver = controller->AddComponent<StartServerApp>();
    controller->AddComponent<Screenshooter>();

    // The ground camera sees what the main one sees, drawn first.
    SceneObject* groundCameraObject = SceneObject::Create("GroundCamera", &controller->transform());
    auto* groundCamera = groundCameraObject->AddComponent<engine::Camera>();
    // Copied from the main camera, and the object is its child, so both pictures line up exactly.
    // The main camera's angle must therefore be set first.
    groundCamera->fieldOfView = camera->fieldOfView;
    groundCamera->depth = -1.0f;
    groundCamera->clearFlags = engine::CameraClearFlags::SolidColor;
    groundCamera->backgroundColor = kBackground;
    groundCamera->cullingMask = ground | video;
    // Starts switched off; the fetcher receives this camera further down, along with the masks
    // that go with it.
    groundCameraObject->SetActive(false);

    SceneObject* sun = SceneObject::Create("Directional Light");
    // From above and behind the camera, towards the screen.
    sun->transform().SetEulerAngles({50.0f, 150.0f, 0.0f});
    auto* sunLight = sun->AddComponent<engine::Light>();
    sunLight->intensity = 1.0f;
    sunLight->shadowStrength = kShadowStrength;

    SceneObject& floor = engine::PrimitiveObject::Create(engine::PrimitiveType::Plane, "Floor", colours->ground);
    floor.transform().SetLocalScale({3.0f, 1.0f, 3.0f});
    floor.SetLayer(RendererLayers::kGround);
    // The floor is where the characters' shadows land; it has nothing below it to throw one on.
    floor.GetComponent<engine::MeshRenderer>()->castShadows = false;
    SceneObject* gridContainer = SceneObject::Create("GridContainer");
    // On the same layer as the floor, so one mask shows or hides both.
    gridContainer->SetLayer(RendererLayers::kGround);
    grid->GridContainer = gridContainer;

    // The framed screen.
    SceneObject* screenContainer = SceneObject::Create("ScreenContainer");
    screenContainer->transform().SetPosition(kScreenPosition);
    SceneObject& front = engine::PrimitiveObject::Create(engine::PrimitiveType::Quad, "VideoScreenFront", glm::vec4(1.0f),
                                                 &screenContainer->transform());
    front.SetLayer(RendererLayers::kVideo);
    // The video keeps its own colours and brightness, whatever the sun's angle and strength are.
    front.GetComponent<engine::MeshRenderer>()->material().unlit = true;
    // The light comes from the camera's side: the screen's shadow would fall behind it, out of sight.
    front.GetComponent<engine::MeshRenderer>()->castShadows = false;
    // The component lives on the front quad, and this one pointer is later given to both the
    // fetcher and the driver.
    auto* screen = front.AddComponent<VideoScreen>();
    SceneObject& back = engine::PrimitiveObject::Create(engine::PrimitiveType::Quad, "ScreenBack", colours->frame,
                                                &screenContainer->transform());
    back.SetLayer(RendererLayers::kVideo);
    back.GetComponent<engine::MeshRenderer>()->castShadows = false;
    // Kept with the screen, where a caster behind it would stand; the screen's own quads cast its shadow.
    SceneObject::Create("ShadowCast", &screenContainer->transform());

    // The characters and the loaded model.
    SceneObject* singleModels = SceneObject::Create("SingleModelsCombo");
    SceneObject* manyModels = SceneObject::Create("ManyModelsCombo");
    SceneObject* loadedModel = SceneObject::Create("LoadedModelContainer");

    // A catalogue that cannot be built leaves modelItems empty and the scene is still completed,
    // so later code has to cope with having no characters.
    if (auto items = CharacterCatalogue::Build(singleModels->transform(), CharacterCatalogue::DefaultFile()))
        fetcher->modelItems = std::move(*items);
    else
        engine::Log::Error("The character catalogue cannot be built: " + items.error());
    // The setting wins; otherwise the first character in the catalogue is used. The check for an
    // empty list is needed because front() on an empty vector is undefined, and the name is then
    // an empty string.
    fetcher->DefaultMeshName = Settings::GetOr(
        "render_mesh_name", fetcher->modelItems.empty() ? std::string() : fetcher->modelItems.front().meshName);
    AddRetargeting(*controller, *fetcher);

    fetcher->videoPlayer = screen;
    fetcher->GroundCamera = groundCamera;
    // The counterpart of the ground camera's mask: the characters are left to the main camera and
    // the floor to the ground camera, while the screen is in both. The second mask narrows the
    // main camera to the screen alone.
    fetcher->layerMaskMainCamMaskForRenderingTrick = characters | video;
    fetcher->layerMaskMainCamDepthOnlyForRenderingTrick = video;
    fetcher->singleModelsComboContainer = singleModels;
    fetcher->manyModelsComboContainer = manyModels;
    // One container goes into two of the fetcher's fields, so both must be changed together if the
    // loaded model is to sit elsewhere.
    fetcher->containerForLoadedInModel = loadedModel;
    fetcher->_containerTransform = loadedModel;
    ReadServiceSettings(*fetcher);

    driver->videoPlayer = screen;
    driver->videoScreenFront = &front;
    driver->ScreenBack = &back;
    // Ends up as an empty string when the setting is absent and the program's folder is unknown,
    // so no script of a guessed name is run.
    driver->videoScript = Settings::GetOr("render_video_script", DefaultVideoScript().string());
    driver->arguments = engine::CommandLine::Arguments();
    return *driver;
}

}  // namespace quorrix
