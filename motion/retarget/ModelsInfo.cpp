/*
 * Switches the scene between catalogue entries, with one index as the record of which entry is
 * current. SetModel first brings that index into range, then resolves the requested one, swaps
 * visibility, and passes the new entry to the credits and the retargeter, either of which may be
 * absent.
 */
#include "motion/retarget/ModelsInfo.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace quorrix {

void ModelsInfo::OnStart() {
    retargeting = engine::FindObjectOfType<LiveHumanoidReTargetingMultipleTargets>();
    credits = engine::FindObjectOfType<CreditsUI>();
}

void ModelsInfo::SetDefaultModel(RigType rig) { SetModel(rig == RigType::Gen3 ? kDefaultGen3Model : kDefaultModel); }

void ModelsInfo::SetModel(int index) {
    if (modelItems.empty()) {
        engine::Log::Warning("The character catalogue is empty; no character was chosen");
        return;
    }
    const int last = static_cast<int>(modelItems.size()) - 1;
    // With 10 entries, -3 becomes 0 here, while 12 passes and is turned into 0 below because it
    // exceeds last, which is 9.
    const int a = std::max(0, index);
    if (currentlySelectedModelIndex > last || currentlySelectedModelIndex < 0) currentlySelectedModelIndex = 0;
    wasShowingManyModelsPreviously = modelItems[static_cast<std::size_t>(currentlySelectedModelIndex)].usesManyModelsContainer;
    const int target = a <= last ? a : 0;
    // Choosing the current entry again stops here, without touching visibility, credits or
    // retargeter.
    if (target == currentlySelectedModelIndex) return;

    SetModelVisibility(currentlySelectedModelIndex, false);
    currentlySelectedModelIndex = target;
    SetModelVisibility(target, true);

    const ModelListItem& item = modelItems[static_cast<std::size_t>(target)];
    if (credits) credits->SetData(item, false);
    if (!retargeting) return;
    std::vector<engine::SceneObject*> characters;
    // An empty reference is kept as null, so positions in the list match modelAnimators.
    for (const auto& animator : item.modelAnimators) characters.push_back(animator ? &animator->sceneObject() : nullptr);
    retargeting->SetTargetCharacters(characters);
}

void ModelsInfo::SetModelVisibility(int index, bool value) {
    if (index < 0 || index >= static_cast<int>(modelItems.size())) return;
    for (const auto& animator : modelItems[static_cast<std::size_t>(index)].modelAnimators)
        if (animator) animator->sceneObject().SetActive(value);
}

}  // namespace quorrix
