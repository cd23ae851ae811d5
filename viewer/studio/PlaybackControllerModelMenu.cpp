#include <algorithm>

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
    int wanted = std::max(0, index);
    if (currentlySelectedModelIndex > last || currentlySelectedModelIndex < 0) currentlySelectedModelIndex = 0;
    if (wanted > last) wanted = 0;
    if (wanted == currentlySelectedModelIndex) return;
    currentlySelectedModelIndex = wanted;
    const ModelListItem& item = models->modelItems[static_cast<std::size_t>(wanted)];
    if (creditsUI) creditsUI->SetData(item, item.usesManyModelsContainer || item.usesAutoModelSwap);
    if (CommunicationWithNative* bridge = Bridge()) {
        bridge->viewerSettings().selectedMeshName = item.meshName;
        engine::Log::Info("ButtonClickHandlerSetModel(),selectedMeshName:" + item.meshName);
    }
    if (!liveHumanoidReTargetingMultipleTargets) return;
    std::vector<engine::SceneObject*> characters;
    for (const auto& animator : item.modelAnimators) characters.push_back(animator ? &animator->sceneObject() : nullptr);
    liveHumanoidReTargetingMultipleTargets->SetTargetCharacters(characters);
}

void PlaybackController::SetModelAndAutoSwapMode(int index, bool autoSwap) {
    demoModeSwapThroughModelsEnabled = autoSwap;
    SetDemoModeSwapModelsEnabled(autoSwap);
    if (!autoSwap) ButtonClickHandlerSetModel(index);
    else if (creditsUI) creditsUI->SetData(ModelListItem{}, true);
}

void PlaybackController::SetDemoModeSwapModelsEnabled(bool on) {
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
    SetModelSelectionMenuVisible(!panelModelSelectionMenu || !panelModelSelectionMenu->activeInHierarchy());
}

void PlaybackController::ButtonClickHandlerTriggerBackToPlacing() {
    isInPlacingMode = true;
    SetModelSelectionMenuVisible(false);
    if (outerContentContainer) outerContentContainer->SetActive(false);
    if (button_triggerBackToPlacing) button_triggerBackToPlacing->SetActive(false);
}

}  // namespace quorrix
