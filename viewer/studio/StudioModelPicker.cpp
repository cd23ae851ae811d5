/*
 * Routes menu presses to the playback controller and, late in each frame, fits the list's height
 * to its grid and refreshes the outlines from the controller's selected index.
 */
#include "viewer/studio/StudioModelPicker.h"

#include "engine/ui/RectTransform.h"
#include "motion/retarget/ModelSelectionItemsContainer.h"
#include "viewer/studio/PlaybackController.h"

namespace quorrix {

void StudioModelPicker::Choose(ModelSelectionItem& item) {
    if (PlaybackController* controller = PlaybackController::instance())
        controller->SetModelAndAutoSwapMode(item.targetIndex, item.autoSwap);
    else
        item.ButtonClickhandler();
}

void StudioModelPicker::OnLateUpdate() {
    if (grid) {
        auto& content = *grid->sceneObject().GetComponent<engine::RectTransform>();
        // Done before the early return below, so the height follows the grid even while the
        // selection stays the same.
        content.sizeDelta.y = grid->PreferredSize().y;
    }
    const PlaybackController* controller = PlaybackController::instance();
    // While a package's character stands in, no entry is on show.
    const int selected =
        controller && !controller->packageCharacterOnShow() ? controller->currentlySelectedModelIndex : -1;
    if (selected == shownSelection_) return;
    shownSelection_ = selected;
    for (const Entry& entry : entries) {
        if (!entry.item) continue;
        // An auto-swap entry is never marked, even when its target index matches.
        entry.item->ShowSelected(entry.item->targetIndex == selected && !entry.item->autoSwap);
        if (entry.outline) entry.outline->color = entry.item->outlineColor;
    }
}

}  // namespace quorrix
