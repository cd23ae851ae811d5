/*
 * Builds small rigs and clips in memory for the comparison tests and steps the engine for them.
 * HipsClip binds its one curve to the path "Hips", the child that AnimatedRig creates, so a clip
 * from one plays on a rig from the other. PressKey and Frames open an input frame before they run
 * the loop.
 */
#include "tests/viewer/comparison/CompareRig.h"

#include "viewer/comparison/CharactersAnimationsController.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/input/Input.h"
#include "engine/runtime/FrameLoop.h"

namespace compare_test {

namespace {
constexpr float kStep = 1.0f / 60.0f;
}

engine::Animator& AnimatedRig(const char* name, std::shared_ptr<engine::AnimationClip> clip) {
    engine::SceneObject* root = engine::SceneObject::Create(name);
    engine::SceneObject::Create("Hips", &root->transform())->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    auto machine = std::make_shared<engine::AnimatorController>();
    engine::AnimatorControllerLayer layer;
    // The state bears the name that CharactersAnimationsController declares, so code that goes by
    // that constant finds it in this rig.
    layer.states.push_back(
        {quorrix::VisualiationTool::CharactersAnimationsController::kStateName, std::move(clip), 1.0f});
    machine->layers.push_back(std::move(layer));
    auto* animator = root->AddComponent<engine::Animator>();
    animator->runtimeAnimatorController = machine;
    return *animator;
}

std::shared_ptr<engine::AnimationClip> HipsClip(const char* name, float length, glm::vec3 from, glm::vec3 to) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    clip->length = length;
    engine::NodeCurves hips;
    hips.path = "Hips";
    hips.position = {{0.0f, from}, {length, to}};
    clip->curves.push_back(std::move(hips));
    return clip;
}

void PressKey(engine::KeyCode key) {
    engine::Input::BeginFrame(kStep);
    engine::Input::FeedKey(key, true);
    engine::FrameLoop::RunFrame(kStep);
    // The release needs an input frame of its own: fed in the first one, the loop would not run
    // with the key down.
    engine::Input::BeginFrame(kStep);
    engine::Input::FeedKey(key, false);
    engine::FrameLoop::RunFrame(kStep);
}

void Frames(int count) {
    for (int i = 0; i < count; ++i) {
        engine::Input::BeginFrame(kStep);
        engine::FrameLoop::RunFrame(kStep);
    }
}

}  // namespace compare_test
