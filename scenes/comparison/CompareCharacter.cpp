/*
 * Turns one clip file into a character to watch: a bare skeleton plays the clip, a generated body
 * copies its pose, and a label and a bone overlay go with them. The skeleton is loaded and checked
 * first, then scaled so that its hips stand as high as the body's, and its animator gets a new
 * controller. Body and label both follow the skeleton's own transform, so whatever moves that
 * transform moves them.
 */
#include "scenes/comparison/CompareCharacter.h"

#include <algorithm>
#include <limits>

#include "viewer/comparison/CameraFacingBillboard.h"
#include "viewer/comparison/CharactersAnimationsController.h"
#include "viewer/comparison/FollowTransform.h"
#include "viewer/comparison/RootMotion.h"
#include "viewer/comparison/SkeletonOverlay.h"
#include "engine/anim/AnimatorController.h"
#include "engine/humanoid/AvatarBuilder.h"
#include "engine/humanoid/HumanBoneMapper.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "motion/retarget/CharacterGenerator.h"
#include "motion/retarget/LiveHumanoidReTargeting.h"
#include "scenes/comparison/LabelQuad.h"

namespace quorrix {

namespace {

constexpr float kLabelHeight = 0.22f;
constexpr float kLabelAboveHead = 0.35f;
// Apart from both sides' colours, the floor and the sky.
constexpr glm::vec4 kBoneColor{0.2f, 1.0f, 0.3f, 1.0f};

// Goes down the whole hierarchy and counts the start node too, so a root placed below the toes is
// taken as the lowest point.
float LowestY(const engine::Transform& node) {
    float lowest = node.position().y;
    for (const engine::Transform* child : node.children()) lowest = std::min(lowest, LowestY(*child));
    return lowest;
}

// The hips above the lowest joint: what makes two skeletons the same size.
engine::Result<float> HipsHeight(const engine::Animator& animator) {
    const engine::Transform* hips = animator.GetBoneTransform(engine::HumanBodyBones::Hips);
    if (!hips) return engine::Fail("no hips");
    const float height = hips->position().y - LowestY(animator.transform());
    // Written as a negated test so that a NaN height fails as well as zero or a negative one; the
    // skeleton's height later serves as a divisor.
    if (!(height > 0.0f)) return engine::Fail("the hips are not above the feet");
    return height;
}

}  // namespace

engine::ModelImporterOptions ClipOnlyOptions() {
    engine::ModelImporterOptions options;
    options.importMeshes = false;
    options.importMaterials = false;
    return options;
}

engine::Result<CompareCharacter> BuildCompareCharacter(const CompareCharacterSpec& spec, engine::AssetLoader& loader) {
    const std::string file = spec.skeletonFile.string();
    engine::SceneObject* holder = engine::SceneObject::Create(spec.name + "Skeleton");
    holder->transform().SetPosition(spec.position);
    const engine::ModelImporterOptions options = ClipOnlyOptions();
    auto loaded = loader.LoadFromFile(file, "", &options, &holder->transform());
    if (!loaded) return engine::Fail(loaded.error());
    engine::SceneObject& skeleton = **loaded;
    auto* animator = skeleton.GetComponent<engine::Animator>();
    if (!animator || !animator->runtimeAnimatorController ||
        animator->runtimeAnimatorController->animationClips().empty())
        return engine::Fail(file + " holds no clip");
    auto avatar = engine::AvatarBuilder::BuildHumanAvatar(skeleton.transform(),
                                                          engine::HumanBoneMapper::Guess(skeleton.transform()));
    if (!avatar) return engine::Fail(file + " has no humanoid skeleton: " + avatar.error());
    // Set before HipsHeight, which asks the animator for the hips by their human role and not by a
    // joint name.
    animator->avatar = *avatar;
    // Measured before the holder is scaled, as the ratio of the two heights sets that scale: hips
    // at 90 in the file and 0.9 in the body give 0.01, and a step of 50 then covers 0.5. The scale
    // sits above the skeleton's root, so the root's travel shrinks along with its bones.
    const auto skeletonHeight = HipsHeight(*animator);
    if (!skeletonHeight) return engine::Fail(file + ": " + skeletonHeight.error());
    // The body comes once the clip's skeleton is known to be usable, so a failure leaves no one standing.
    engine::SceneObject* body = CharacterGenerator::Build({.name = spec.name, .color = spec.color});
    body->transform().SetPosition(spec.position);
    const auto* bodyAnimator = body->GetComponent<engine::Animator>();
    const auto bodyHeight = bodyAnimator ? HipsHeight(*bodyAnimator) : engine::Result<float>(engine::Fail("no body"));
    if (!bodyHeight) return engine::Fail("the generated body: " + bodyHeight.error());
    // The skeleton's travel then reads in the body's own measure.
    holder->transform().SetLocalScale(glm::vec3(*bodyHeight / *skeletonHeight));

    auto machine = std::make_shared<engine::AnimatorController>();
    engine::AnimatorControllerLayer layer;
    layer.name = "Base Layer";
    const auto ownClip = animator->runtimeAnimatorController->animationClips().front();
    // The imported controller gives way to one with a single state, under the name the comparison
    // controller defines. The hips can be dereferenced here because HipsHeight has already failed
    // on a skeleton without them.
    layer.states.push_back(
        {VisualiationTool::CharactersAnimationsController::kStateName,
         VisualiationTool::ExtractRootMotion(*ownClip, skeleton.transform(),
                                             *animator->GetBoneTransform(engine::HumanBodyBones::Hips)),
         1.0f});
    machine->layers.push_back(std::move(layer));
    animator->runtimeAnimatorController = machine;
    // The travel is extracted from the clip for both kinds of character; this flag decides whether
    // it moves the skeleton's transform or is left out, which keeps the character in place.
    animator->applyRootMotion = spec.rootMotion;

    auto* retargeting = holder->AddComponent<LiveHumanoidReTargeting>();
    // The skeleton is humanoid itself, so it serves as its own humanoid copy.
    retargeting->sourceHumanoidCharacter = &skeleton;
    retargeting->SetSourceLegacyCharacter(&skeleton);
    retargeting->SetDestinationHumanoidCharacter(body);
    // Follows the skeleton's root and not the holder, which stays at the starting position.
    auto* follow = body->AddComponent<VisualiationTool::FollowTransform>();
    follow->transformToFollow = &skeleton.transform();

    engine::SceneObject* label = engine::SceneObject::Create("Label" + spec.name);
    const float headTop = CharacterParameters{}.height;
    label->transform().SetPosition(spec.position + glm::vec3(0.0f, headTop + kLabelAboveHead, 0.0f));
    auto* labelFollow = label->AddComponent<VisualiationTool::FollowTransform>();
    labelFollow->transformToFollow = &skeleton.transform();
    engine::SceneObject& plate =
        LabelQuad("LabelText", spec.label, kLabelHeight, spec.color * 0.5f, &label->transform());
    // The quad shows its face along -Z; turned, it faces the camera once its container does.
    plate.transform().SetLocalRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f)));
    plate.AddComponent<VisualiationTool::CameraFacingBillboard>();

    CompareCharacter character;
    character.info.animator = animator;
    character.renderer = body->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    // The skeleton file was read without meshes, so the overlay is what makes its bones visible;
    // shownWith ties it to the body's renderer.
    auto* bones = skeleton.AddComponent<VisualiationTool::SkeletonOverlay>();
    bones->skeletonRoot = animator->GetBoneTransform(engine::HumanBodyBones::Hips);
    bones->shownWith = character.renderer;
    bones->color = kBoneColor;
    character.label = label;
    return character;
}

}  // namespace quorrix
