/*
 * Carries out a press on a picker button: the catalogue switches to the button's entry, the
 * credits follow, and the row of buttons is repainted. The whole row is cleared before this button
 * is marked; in the reverse order, a row that lists this button would wipe its mark again.
 */
#include "motion/retarget/ModelSelectionItem.h"

#include "engine/core/Log.h"
#include "motion/retarget/ModelSelectionItemsContainer.h"
#include "motion/retarget/ModelsInfo.h"

namespace quorrix {

void ModelSelectionItem::OnCreate() { credits = engine::FindObjectOfType<CreditsUI>(); }

void ModelSelectionItem::ButtonClickhandler() {
    if (ModelsInfo* models = engine::FindObjectOfType<ModelsInfo>()) {
        models->SetModel(targetIndex);
        if (credits) {
            // SetModel replaces an out-of-range index itself, but this lookup uses the raw
            // targetIndex and so needs its own bounds check.
            if (targetIndex >= 0 && targetIndex < static_cast<int>(models->modelItems.size()))
                credits->SetData(models->modelItems[static_cast<std::size_t>(targetIndex)], false);
            else
                engine::Log::Warning("Picker button " + sceneObject().name() + " names no catalogue entry");
        }
    }
    if (ModelSelectionItemsContainer* container = ModelSelectionItemsContainer::instance()) {
        for (const auto& item : container->modelSelectionItems)
            if (item) item->ShowSelected(false);
    }
    ShowSelected(true);
}

void ModelSelectionItem::ShowSelected(bool selected) {
    ModelSelectionItemsContainer* container = ModelSelectionItemsContainer::instance();
    if (!container) return;
    outlineColor = selected ? container->selectedColor : container->deselectedColor;
}

}  // namespace quorrix
