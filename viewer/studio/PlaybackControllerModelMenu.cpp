/*
 * Switches the character on show between the catalogue's entries and a package character, runs the
 * timed demo that walks through the catalogue, and opens and closes the model menu. A direct
 * choice and a demo step both end in ButtonClickHandlerSetModel, which records the index, fills
 * the credits, updates the native settings and hands the entry's characters to the retargeting
 * object. A package character goes to the same retargeting object but leaves the index alone, and
 * SyncPackageCharacter drives it until a catalogue choice ends its turn.
 */
#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "viewer/studio/PlaybackController.h"

namespace quorrix {

namespace {

constexpr float kDemoFirstSwap = 1.0f;
constexpr float kDemoSwapEvery = 3.0f;

}  // namespace

void PlaybackController::ButtonClickHandlerSetModel(int index) {
    ModelsInfo* models = modelsInfo.get();
    if (!models || models->modelItems.empty()) {
        engine::Log::Warning("The character catalogue is empty; no character was chosen");
        return;
    }
    const int last = static_cast<int>(models->modelItems.size()) - 1;
    // Negative indexes become 0, and so do indexes past the end: with five entries, -3 and 7 both
    // choose entry 0, while 4 stays 4.
    int wanted = std::max(0, index);
    if (currentlySelectedModelIndex > last || currentlySelectedModelIndex < 0) currentlySelectedModelIndex = 0;
    if (wanted > last) wanted = 0;
    // Leaving a package character for the entry that was chosen before it still hands the entry's characters on.
    if (wanted == currentlySelectedModelIndex && !packageOnShow_) return;
    LeavePackageCharacter();
    currentlySelectedModelIndex = wanted;
    const ModelListItem& item = models->modelItems[static_cast<std::size_t>(wanted)];
    if (creditsUI) creditsUI->SetData(item, item.usesManyModelsContainer || item.usesAutoModelSwap);
    if (CommunicationWithNative* bridge = Bridge()) {
        bridge->viewerSettings().selectedMeshName = item.meshName;
        engine::Log::Info("ButtonClickHandlerSetModel(),selectedMeshName:" + item.meshName);
    }
    if (!liveHumanoidReTargetingMultipleTargets) return;
    std::vector<engine::SceneObject*> characters;
    // An empty animator slot is handed on as null, so the list keeps the length and order of
    // modelAnimators.
    for (const auto& animator : item.modelAnimators) characters.push_back(animator ? &animator->sceneObject() : nullptr);
    liveHumanoidReTargetingMultipleTargets->SetTargetCharacters(characters);
}

void PlaybackController::ShowPackageCharacter(engine::SceneObject& character) {
    // The previous package character is destroyed here, when a different one replaces it;
    // LeavePackageCharacter only takes it off show. Passing the same object again must not destroy
    // it, hence the comparison.
    if (packageCharacter_ && packageCharacter_.get() != &character) engine::SceneObject::Destroy(packageCharacter_.get());
    packageCharacter_ = &character;
    packageOnShow_ = true;
    // Where the catalogue's characters stand, at the content's scale.
    if (ModelsInfo* models = modelsInfo.get(); models && models->singleModelsComboContainer) {
        character.transform().SetParent(&models->singleModelsComboContainer->transform(), false);
        character.transform().SetLocalPositionAndRotation(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    packageAnimator_ = character.GetComponent<engine::Animator>();
    // The chains of the character before must go first, or SyncPackageCharacter would go on
    // stepping them.
    packageSpringBones_.clear();
    for (DynamicBoneExt* springs : character.GetComponentsInChildren<DynamicBoneExt>(true))
        packageSpringBones_.emplace_back(springs);
    engine::Log::Info("ShowPackageCharacter(),packageModel:" + character.name() +
                      ",springBoneChains:" + std::to_string(packageSpringBones_.size()));
    if (liveHumanoidReTargetingMultipleTargets) liveHumanoidReTargetingMultipleTargets->SetTargetCharacters({&character});
}

void PlaybackController::LeavePackageCharacter() {
    packageOnShow_ = false;
    packageAnimator_ = nullptr;
    packageSpringBones_.clear();
}

bool PlaybackController::SyncPackageCharacter(float progress) {
    if (!packageCharacterOnShow()) return false;
    modelAnimator_ = packageAnimator_;
    SyncVideoAndModelPlayback(progress);
    // One spring step per frame the character is drawn: the chains follow the scan's motion as it plays.
    for (const auto& springs : packageSpringBones_)
        if (springs) springs->SetToUpdate();
    return true;
}

void PlaybackController::SetModelAndAutoSwapMode(int index, bool autoSwap) {
    demoModeSwapThroughModelsEnabled = autoSwap;
    SetDemoModeSwapModelsEnabled(autoSwap);
    // With auto-swap on, the index is ignored and the first change comes from the timer.
    if (!autoSwap) ButtonClickHandlerSetModel(index);
    else if (creditsUI) creditsUI->SetData(ModelListItem{}, true);
}

void PlaybackController::SetDemoModeSwapModelsEnabled(bool on) {
    // Stopping first keeps a single timer running when the mode is enabled twice; the second call
    // starts again with the one-second wait.
    StopRoutine(demoModeSwap_);
    if (on) demoModeSwap_ = StartRoutine(RepeatDemoModeSwap());
}

engine::Routine PlaybackController::RepeatDemoModeSwap() {
    co_await engine::WaitSeconds{kDemoFirstSwap};
    for (;;) {
        DemoModeSwapModels();
        co_await engine::WaitSeconds{kDemoSwapEvery};
    }
}

void PlaybackController::DemoModeSwapModels() {
    const ModelsInfo* models = modelsInfo.get();
    if (!models) return;
    const int count = static_cast<int>(models->modelItems.size());
    int next = currentlySelectedModelIndex + 1;
    if (next >= count) next = 0;
    // One auto-swap entry is skipped per step, without looking at the one after it.
    if (next < count && models->modelItems[static_cast<std::size_t>(next)].usesAutoModelSwap) ++next;
    // Skipping may have passed the end: with four entries, 2 selected and entry 3 an auto-swap
    // one, next goes 3, 4, then 0. An empty catalogue also arrives at 0, and
    // ButtonClickHandlerSetModel turns it down with a warning.
    if (next >= count) next = 0;
    ButtonClickHandlerSetModel(next);
}

void PlaybackController::SetModelSelectionMenuVisible(bool state) {
    if (panelModelSelectionMenu) panelModelSelectionMenu->SetActive(state);
    panelModelSelectionIsOpen = state;
    if (modeSelectionImage)
        modeSelectionImage->sprite = state ? modeSelectionButtonSpriteSelected : modeSelectionButtonSpriteNotSelected;
}

void PlaybackController::ToggleModelSelectionMenu() {
    // Decides by what is really active, not by panelModelSelectionIsOpen, so a menu hidden along
    // with a parent object counts as closed.
    SetModelSelectionMenuVisible(!panelModelSelectionMenu || !panelModelSelectionMenu->activeInHierarchy());
}

void PlaybackController::ButtonClickHandlerTriggerBackToPlacing() {
    isInPlacingMode = true;
    SetModelSelectionMenuVisible(false);
    if (outerContentContainer) outerContentContainer->SetActive(false);
    if (button_triggerBackToPlacing) button_triggerBackToPlacing->SetActive(false);
}

}  // namespace quorrix
