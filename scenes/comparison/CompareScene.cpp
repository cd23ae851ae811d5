/*
 * Builds the comparison scene from a list of takes, each a pair of clip files. The first take
 * supplies the skeletons of four characters, and the clips of all takes, the first included, are
 * then fitted to those skeletons and handed to the controller. Characters come before clips, as
 * the fit needs their animators, and the switches come last. If a character can't be built, a
 * message takes the place of the switches; a take without two usable clips is left out.
 */
#include "scenes/comparison/CompareScene.h"

#include <string>

#include "viewer/comparison/CharactersAnimationsController.h"
#include "viewer/comparison/HoriPivot.h"
#include "viewer/comparison/PinchZoom.h"
#include "viewer/comparison/RootMotion.h"
#include "viewer/comparison/SkeletonFit.h"
#include "viewer/comparison/VertPivot.h"
#include "engine/core/Log.h"
#include "engine/import/AssetLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "scenes/comparison/CompareCharacter.h"
#include "scenes/comparison/CompareInterface.h"
#include "scenes/parts/InterfaceLayer.h"
#include "scenes/parts/SceneParts.h"
#include "scenes/viewer/ViewerContent.h"

namespace quorrix {

namespace {

using VisualiationTool::AnimationInfo;
using VisualiationTool::CharactersAnimationsController;

constexpr glm::vec3 kInputColor{0.35f, 0.62f, 0.92f};
constexpr glm::vec3 kReconstructedColor{0.95f, 0.58f, 0.25f};
// The characters stand at -2.4, -0.8, 0.8 and 2.4, which are the multiples of 0.5 and 1.5 used
// below, so the row is balanced around the pivot.
constexpr float kSpacing = 1.6f;
constexpr glm::vec3 kPivot{0.0f, 1.0f, 0.0f};
// In front of the takes, which face -Z; input then stands left of its reconstruction.
constexpr glm::vec3 kCameraOffset{0.0f, 1.2f, -14.0f};
constexpr float kFieldOfView = 30.0f;

// A chain of three: the yaw object stands on the pivot, the tilt object is its child and the
// camera is the child of that, so turning either parent swings the camera around. The camera
// itself is placed at (0, 2.2, -14), the pivot plus the offset, looking back at the pivot.
void BuildCameraRig() {
    engine::SceneObject* yaw = engine::SceneObject::Create("HoriPivot");
    yaw->transform().SetPosition(kPivot);
    yaw->AddComponent<VisualiationTool::HoriPivot>();
    engine::SceneObject* pan = engine::SceneObject::Create("VertPivot", &yaw->transform());
    auto* vertical = pan->AddComponent<VisualiationTool::VertPivot>();
    // Tilting starts well above and below the characters, so a pan near them only moves the view.
    vertical->thresholdTop = 25.0f;
    vertical->thresholdBottom = -25.0f;
    vertical->rotationSpeed = 1.0f;
    vertical->lerpSpeed = 2.0f;
    engine::SceneObject* cameraObject = engine::SceneObject::Create("Main Camera", &pan->transform());
    cameraObject->SetTag("MainCamera");
    SceneParts::LookAt(cameraObject->transform(), kPivot + kCameraOffset, kPivot);
    cameraObject->AddComponent<engine::Camera>()->fieldOfView = kFieldOfView;
    cameraObject->AddComponent<VisualiationTool::PinchZoom>();
}

// The clip a take gives one side, made for that side's skeleton; nothing (and a log line) when it is not.
std::shared_ptr<engine::AnimationClip> TakeClip(engine::AssetLoader& loader, const std::filesystem::path& file,
                                                engine::Animator& skeleton) {
    const engine::ModelImporterOptions options = ClipOnlyOptions();
    auto loaded = loader.LoadFromFile(file.string(), "", &options);
    if (!loaded) return nullptr;
    std::shared_ptr<engine::AnimationClip> clip;
    if (auto* animator = (*loaded)->GetComponent<engine::Animator>(); animator && animator->runtimeAnimatorController) {
        const auto clips = animator->runtimeAnimatorController->animationClips();
        if (!clips.empty()) clip = clips.front();
    }
    // The file was loaded into the scene only to reach its clip; the shared pointer keeps the clip
    // once the object is gone.
    engine::SceneObject::Destroy(*loaded);
    if (!clip) {
        engine::Log::Warning(file.string() + " holds no clip; its take is left out");
        return nullptr;
    }
    // Fitting comes before the root motion is taken out, since the extraction works with this
    // skeleton's hips and not with those of the take's own file.
    const auto fitted = VisualiationTool::FitClipToSkeleton(*clip, skeleton.transform());
    if (!fitted) {
        engine::Log::Warning(file.string() + " does not fit the first take's skeleton (" + fitted.error() +
                             "); its take is left out");
        return nullptr;
    }
    return VisualiationTool::ExtractRootMotion(**fitted, skeleton.transform(),
                                               *skeleton.GetBoneTransform(engine::HumanBodyBones::Hips));
}

}  // namespace

void BuildCompareScene(engine::Scene& scene, const CompareSceneContent& content) {
    BuildInterfaceLayer(scene);
    BuildCameraRig();
    engine::SceneObject* sun = engine::SceneObject::Create("Directional Light");
    sun->transform().SetEulerAngles({50.0f, 30.0f, 0.0f});
    engine::SceneObject* ground = engine::SceneObject::Create("Ground");
    BuildViewerEnvironment(ground->transform(), *sun->AddComponent<engine::Light>());

    auto* controller =
        engine::SceneObject::Create("CharactersAnimationsController")->AddComponent<CharactersAnimationsController>();
    controller->deployTargetController = content.deployTargets;
    // The program reads the folder's takes itself and hands them over, so stepping through them works.
    controller->settingLoadFromExternalFolder = false;

    // Needs at least one take, as front() on an empty list is undefined.
    const auto& first = content.takes.front();
    // The code below relies on this order by index: 0 and 1 travel, 2 and 3 stay in place; the
    // even ones are input, the odd ones reconstruction. Characters 0 and 2 read the same file, as
    // do 1 and 3, so each pair has equal skeletons.
    const CompareCharacterSpec specs[] = {
        {"InputWithRootMotion", "Input", {-1.5f * kSpacing, 0.0f, 0.0f}, kInputColor, true, first.input},
        {"ReconstructedWithRootMotion",
         "Reconstructed",
         {-0.5f * kSpacing, 0.0f, 0.0f},
         kReconstructedColor,
         true,
         first.reconstructed},
        {"InputWithoutRootMotion", "Input in place", {0.5f * kSpacing, 0.0f, 0.0f}, kInputColor, false, first.input},
        {"ReconstructionWithoutRootMotion",
         "Reconstructed in place",
         {1.5f * kSpacing, 0.0f, 0.0f},
         kReconstructedColor,
         false,
         first.reconstructed}};
    engine::AssetLoader loader;
    CompareCharacter built[4];
    for (int i = 0; i < 4; ++i) {
        auto character = BuildCompareCharacter(specs[i], loader);
        if (!character) {
            const std::string reason = "The first take cannot be played: " + character.error();
            engine::Log::Error(reason);
            BuildCompareFailure(reason);
            return;
        }
        built[i] = *character;
    }
    controller->rendererInputWithRootMotion = built[0].renderer;
    controller->rendererReconstructedWithRootMotion = built[1].renderer;
    controller->rendererInputWithoutRootMotion = built[2].renderer;
    controller->rendererReconstructionWithoutRootMotion = built[3].renderer;
    controller->labelBillboardInputWithRootMotion = built[0].label;
    controller->labelBillboardReconstructedWithRootMotion = built[1].label;
    controller->labelBillboardInputWithoutRootMotion = built[2].label;
    controller->labelBillboardReconstructionWithoutRootMotion = built[3].label;
    controller->animatorsInfoInput = {built[0].info, built[2].info};
    controller->animatorsInfoReconstructed = {built[1].info, built[3].info};

    for (const auto& take : content.takes) {
        // Fitted to characters 0 and 1 only: 2 and 3 were built from the same files, so the same
        // clips suit them, and applyRootMotion makes the difference.
        AnimationInfo info{TakeClip(loader, take.input, *built[0].info.animator),
                           TakeClip(loader, take.reconstructed, *built[1].info.animator)};
        // Both sides are needed for a take to count. Of three takes with the second unusable, two
        // entries remain and the third take gets index 1, so an index in this list need not match
        // content.takes.
        if (info.animationClipInput && info.animationClipReconstructed) controller->animationsInfo.push_back(info);
    }
    BuildCompareInterface(*controller);
}

}  // namespace quorrix
