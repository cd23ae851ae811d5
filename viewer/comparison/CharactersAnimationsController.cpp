/*
 * Plays one take at a time on two groups of characters, one with the input clips and one with the
 * reconstructed ones. The start copies the deploy settings into the setting fields, applies them
 * to toggles and models, records where each character stands and then loads take 0. Next, previous
 * and a new list of takes lead to SetAnimationByIndex, unless clips come from an external folder;
 * it hands each character its clip, returns it to the recorded pose and restarts it. The model
 * toggles each write one setting field and then reapply the visibility of all models.
 */
#include "viewer/comparison/CharactersAnimationsController.h"

#include <algorithm>
#include <string>

#include "viewer/comparison/FollowTransform.h"
#include "viewer/comparison/SkeletonOverlay.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"

namespace quorrix::VisualiationTool {

namespace {

constexpr glm::vec3 kInvestorsLabelOffset{0.0f, 1.29f, 0.0f};

}  // namespace

// Searches the scene only while the cached reference is empty; later calls reuse it.
CharactersAnimationsController* CharactersAnimationsController::instance() {
    if (!instance_) instance_ = engine::FindObjectOfType<CharactersAnimationsController>();
    return instance_.get();
}

// False when the controller or its settings are absent, so the labels then follow their models as
// in the other builds.
bool CharactersAnimationsController::IsInvestorsBuild() const {
    const DeployTargetSettings* settings =
        deployTargetController ? deployTargetController->currentDeploySettings() : nullptr;
    return settings && settings->deployTargetId == DeployTargetId::VisualizationToolStandaloneDesktopAppForInvestors;
}

void CharactersAnimationsController::OnStart() {
    // Without deploy settings the fields keep the values they already have.
    if (const DeployTargetSettings* settings =
            deployTargetController ? deployTargetController->currentDeploySettings() : nullptr) {
        settingShowInputWithRootMotion = settings->showInputWithRootMotion;
        settingShowReconstructedWithRootMotion = settings->showReconstructedWithRootMotion;
        settingShowInputWithoutRootMotion = settings->showInputWithoutRootMotion;
        settingShowReconstructionWithoutRootMotion = settings->showReconstructedWithoutRootMotion;
    }
    const std::pair<engine::Toggle*, bool> toggles[] = {
        {toggleShowInputWithRootMotion.get(), settingShowInputWithRootMotion},
        {toggleShowReconstructionWithRootMotion.get(), settingShowReconstructedWithRootMotion},
        {toggleShowInputWithoutRootMotion.get(), settingShowInputWithoutRootMotion},
        {toggleShowReconstructionWithoutRootMotion.get(), settingShowReconstructionWithoutRootMotion}};
    for (const auto& [toggle, shown] : toggles) {
        if (!toggle) continue;
        // A model that starts hidden loses its toggle as well, so it cannot be switched on from
        // there.
        toggle->sceneObject().SetActive(shown);
        // Set without notifying, so no listener runs while the toggles are only partly set;
        // ApplyTogglingModels below applies all the fields at once.
        toggle->SetIsOnWithoutNotify(shown);
    }
    if (toggleDrawSkeletonTransforms) toggleDrawSkeletonTransforms->SetIsOnWithoutNotify(settingDrawSkeletonTransforms);
    if (IsInvestorsBuild() && labelBillboardReconstructedWithRootMotion)
        if (auto* follow = labelBillboardReconstructedWithRootMotion->GetComponent<FollowTransform>())
            follow->additionalOffset = kInvestorsLabelOffset;
    ApplyTogglingModels();
    BindToggles();
    // Has to come before the first SetAnimationByIndex, which moves each character to its recorded
    // pose: an unrecorded one would be sent to the origin.
    for (auto* list : {&animatorsInfoInput, &animatorsInfoReconstructed})
        for (AnimatorInfo& info : *list) RecordStart(info);
    if (labelAnimIndex) labelAnimIndex->text.clear();
    // With no takes loaded this still puts the characters in place and starts their state, just
    // without a new clip.
    SetAnimationByIndex(0);
}

void CharactersAnimationsController::BindToggles() {
    const std::pair<engine::Toggle*, void (CharactersAnimationsController::*)(bool)> bindings[] = {
        {toggleShowInputWithRootMotion.get(),
         &CharactersAnimationsController::ButtonClickhandlerToggleShowInputWithRootMotion},
        {toggleShowReconstructionWithRootMotion.get(),
         &CharactersAnimationsController::ButtonClickhandlerToggleShowReconstructionWithRootMotion},
        {toggleShowInputWithoutRootMotion.get(),
         &CharactersAnimationsController::ButtonClickhandlerToggleShowInputWithoutRootMotion},
        {toggleShowReconstructionWithoutRootMotion.get(),
         &CharactersAnimationsController::ButtonClickhandlerToggleShowReconstructionWithoutRootMotion},
        {toggleDrawSkeletonTransforms.get(), &CharactersAnimationsController::ButtonClickHandlerDrawSkeletonTransforms}};
    // The lambda takes its own copy of the member pointer, because the bindings array is gone by
    // the time a toggle fires.
    for (const auto& [toggle, handler] : bindings)
        if (toggle)
            toggle->onValueChanged.Subscribe(*this, [this, handler = handler](bool on) { (this->*handler)(on); });
}

void CharactersAnimationsController::RecordStart(AnimatorInfo& info) {
    engine::Animator* animator = info.animator.get();
    if (!animator) return;
    engine::Transform& node = animator->transform();
    info.initialRootPosition = node.position();
    info.initialRootRotation = node.rotation();
    info.initialPosition = node.localPosition();
    // World rotation, like initialRootRotation, because SetClipOnAnimator restores it with
    // SetRotation.
    info.initialRotation = node.rotation();
}

// Works out every model from the setting fields alone, so it can run after any change to them and
// repeating it does no harm.
void CharactersAnimationsController::ApplyTogglingModels() {
    const bool investors = IsInvestorsBuild();
    const struct {
        engine::RendererComponent* renderer;
        engine::SceneObject* label;
        bool shown;
    } models[] = {
        {rendererInputWithRootMotion.get(), labelBillboardInputWithRootMotion.get(), settingShowInputWithRootMotion},
        {rendererReconstructedWithRootMotion.get(), labelBillboardReconstructedWithRootMotion.get(),
         settingShowReconstructedWithRootMotion},
        {rendererInputWithoutRootMotion.get(), labelBillboardInputWithoutRootMotion.get(),
         settingShowInputWithoutRootMotion},
        {rendererReconstructionWithoutRootMotion.get(), labelBillboardReconstructionWithoutRootMotion.get(),
         settingShowReconstructionWithoutRootMotion}};
    for (const auto& model : models) {
        // Only the renderer is switched, not its object, so nothing else on that object is
        // deactivated with the model.
        if (model.renderer) model.renderer->SetEnabled(model.shown);
        if (model.label) model.label->SetActive(model.shown && !investors);
    }
}

void CharactersAnimationsController::ButtonClickhandlerToggleShowInputWithRootMotion(bool on) {
    Show(settingShowInputWithRootMotion, on);
}

void CharactersAnimationsController::ButtonClickhandlerToggleShowReconstructionWithRootMotion(bool on) {
    Show(settingShowReconstructedWithRootMotion, on);
}

void CharactersAnimationsController::ButtonClickhandlerToggleShowInputWithoutRootMotion(bool on) {
    Show(settingShowInputWithoutRootMotion, on);
}

void CharactersAnimationsController::ButtonClickhandlerToggleShowReconstructionWithoutRootMotion(bool on) {
    Show(settingShowReconstructionWithoutRootMotion, on);
}

void CharactersAnimationsController::ButtonClickHandlerDrawSkeletonTransforms(bool on) {
    settingDrawSkeletonTransforms = on;
    // Reaches the overlays found at this moment. No model's visibility depends on this setting, so
    // it does not go through Show.
    for (auto* overlay : engine::FindObjectsOfType<SkeletonOverlay>()) overlay->drawBones = on;
}

// `setting` refers to one of the fields ApplyTogglingModels reads, so it must be written before
// that call.
void CharactersAnimationsController::Show(bool& setting, bool on) {
    setting = on;
    ApplyTogglingModels();
}

// Swaps the clip by wrapping the authored controller in an override, then puts the character back
// and restarts its state. A null clip, a missing controller or loading from an external folder
// skips the swap, but the reset and restart still happen.
void CharactersAnimationsController::SetClipOnAnimator(AnimatorInfo& info,
                                                       const std::shared_ptr<engine::AnimationClip>& clip) {
    engine::Animator* animator = info.animator.get();
    if (!animator) return;
    engine::Transform& node = animator->transform();
    if (!settingLoadFromExternalFolder && clip && animator->runtimeAnimatorController) {
        auto current = animator->runtimeAnimatorController;
        // An override of an override would keep the older clips underneath: build on the authored machine.
        if (auto* previous = dynamic_cast<engine::AnimatorOverrideController*>(current.get()))
            current = previous->runtimeAnimatorController;
        auto replaced = std::make_shared<engine::AnimatorOverrideController>(current);
        // Every authored clip is mapped to the new one, so whichever state plays shows this take.
        for (const auto& authored : current->animationClips()) replaced->SetOverride(authored, clip);
        // Root motion is off while the controller is replaced and then gets its former value, so a
        // character set up without it stays without it.
        const bool rootMotion = animator->applyRootMotion;
        animator->applyRootMotion = false;
        animator->runtimeAnimatorController = std::move(replaced);
        animator->applyRootMotion = rootMotion;
        node.SetPosition(info.initialRootPosition);
        node.SetRotation(info.initialRootRotation);
    }
    // Written after the world position, so this one decides: if the parent has moved 2 along x
    // since the start, the character ends 2 along x from its old place. For an unmoved parent both
    // give the same point.
    node.SetLocalPosition(info.initialPosition);
    node.SetRotation(info.initialRotation);
    // Time 0 on layer 0 starts the state from its beginning, even if it was already playing.
    animator->Play(kStateName, 0, 0.0f);
}

// An index outside the list is not clamped: the characters keep their clips, go back to their
// start and replay, and the index is still recorded and shown.
void CharactersAnimationsController::SetAnimationByIndex(int index) {
    if (index >= 0 && index < static_cast<int>(animationsInfo.size())) {
        const AnimationInfo& take = animationsInfo[static_cast<std::size_t>(index)];
        for (AnimatorInfo& info : animatorsInfoInput) SetClipOnAnimator(info, take.animationClipInput);
        for (AnimatorInfo& info : animatorsInfoReconstructed) SetClipOnAnimator(info, take.animationClipReconstructed);
    } else {
        for (auto* list : {&animatorsInfoInput, &animatorsInfoReconstructed})
            for (AnimatorInfo& info : *list) SetClipOnAnimator(info, nullptr);
    }
    SetOnlyCurrentAnimationIndex(index);
}

// Changes only the record and the label, not what the characters play. The label shows the index
// as counted from 0.
void CharactersAnimationsController::SetOnlyCurrentAnimationIndex(int index) {
    currentAnimIndex_ = index;
    if (labelAnimIndex) labelAnimIndex->text = std::to_string(index);
}

void CharactersAnimationsController::ReInitOnAnimationFilesChanged(std::vector<AnimationInfo> animations) {
    animationsInfo = std::move(animations);
    // One before the first take, so that SetNextAnim lands on 0. When clips come from an external
    // folder SetNextAnim returns early, and the index stays at -1.
    currentAnimIndex_ = -1;
    SetNextAnim();
}

void CharactersAnimationsController::SetNextAnim() {
    // Comes before the folder test, so asking for another take ends a pause even where the take
    // itself does not change.
    SetPaused(false);
    if (settingLoadFromExternalFolder) return;
    int next = currentAnimIndex_ + 1;
    // Wraps past the end: with three takes, 2 goes to 3 and then to 0. An empty list also gives 0,
    // which SetAnimationByIndex handles as out of range.
    if (next >= static_cast<int>(animationsInfo.size())) next = 0;
    SetAnimationByIndex(next);
}

void CharactersAnimationsController::SetPreviousAnim() {
    SetPaused(false);
    if (settingLoadFromExternalFolder) return;
    int previous = currentAnimIndex_ - 1;
    // Wraps before the start: with three takes, 0 goes to -1 and then to 2. The max turns the -1
    // of an empty list into 0.
    if (previous < 0) previous = std::max(0, static_cast<int>(animationsInfo.size()) - 1);
    SetAnimationByIndex(previous);
}

void CharactersAnimationsController::ButtonClickHandlerSetNextAnim() {
    SetNextAnim();
    ClearSelection();
}

void CharactersAnimationsController::ButtonClickHandlerSetPreviousAnim() {
    SetPreviousAnim();
    ClearSelection();
}

// A clicked button would otherwise stay selected and go on receiving the input that the event
// system sends to the selection.
void CharactersAnimationsController::ClearSelection() {
    if (auto* events = engine::EventSystem::current()) events->SetSelectedGameObject(nullptr);
}

void CharactersAnimationsController::ToggleAnimsPause() {
    SetPaused(!animsPaused_);
}

void CharactersAnimationsController::SetPaused(bool paused) {
    animsPaused_ = paused;
    // Speed 0 holds the current pose, so play goes on from the same moment. Resuming writes 1,
    // whatever the speed was before the pause.
    const float speed = paused ? 0.0f : 1.0f;
    for (auto* animation : engine::FindObjectsOfType<engine::Animation>())
        if (auto* state = animation->GetState(kStateName)) state->speed = speed;
    // The characters play through animators, which the legacy speed does not reach.
    for (auto* list : {&animatorsInfoInput, &animatorsInfoReconstructed})
        for (AnimatorInfo& info : *list)
            if (info.animator) info.animator->speed = speed;
}

// Only leaves a request: OnLateUpdate does the work, so several calls before it lead to a single
// rebind.
void CharactersAnimationsController::ForceAnimsToPlay() {
    haveToForceRebindAnims_ = true;
}

void CharactersAnimationsController::RestartAtEnd(AnimatorInfo& info) {
    engine::Animator* animator = info.animator.get();
    // Normalized time 1 is one full pass, so this repeats clips that do not loop. Each character
    // is tested on its own, and one with a shorter clip starts again sooner.
    if (animator && animator->GetCurrentNormalizedTime(0) >= 1.0f) animator->Play(kStateName, 0, 0.0f);
}

void CharactersAnimationsController::OnUpdate() {
    // Runs before the keys are read, so a take chosen in this frame starts from its beginning
    // after these restarts.
    for (auto* list : {&animatorsInfoInput, &animatorsInfoReconstructed})
        for (AnimatorInfo& info : *list) RestartAtEnd(info);
    if (engine::Input::GetKeyDown(engine::KeyCode::LeftArrow)) SetPreviousAnim();
    if (engine::Input::GetKeyDown(engine::KeyCode::RightArrow)) SetNextAnim();
    if (engine::Input::GetKeyDown(engine::KeyCode::Space)) {
        ClearSelection();
        ToggleAnimsPause();
    }
}

void CharactersAnimationsController::OnLateUpdate() {
    if (!haveToForceRebindAnims_) return;
    for (auto* list : {&animatorsInfoInput, &animatorsInfoReconstructed})
        for (AnimatorInfo& info : *list) {
            if (!info.animator) continue;
            // Rebind comes first because it resets the animator, and a trigger set before it could
            // be lost.
            info.animator->Rebind();
            info.animator->SetTrigger(kStateName);
        }
    // Cleared once both groups are done, so the rebind does not repeat in the next frame.
    haveToForceRebindAnims_ = false;
}

}  // namespace quorrix::VisualiationTool
