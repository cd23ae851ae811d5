/*
 * Collects the toggles below its object at creation and subscribes to each. A change then leads to
 * the group's first active toggle, whose place in the collected list selects the action, so
 * toggleActions must follow that same order.
 */
#include "ui/ToggleGroupListener.h"

#include <algorithm>

#include "common/DebugHandler.h"
#include "engine/scene/SceneObject.h"

namespace quorrix {

void ToggleGroupListener::OnCreate() {
    group_ = sceneObject().GetComponent<engine::ToggleGroup>();
    if (!group_) return;
    for (engine::Toggle* toggle : sceneObject().GetComponentsInChildren<engine::Toggle>(true)) {
        toggles_.emplace_back(toggle);
        toggle->onValueChanged.Subscribe(*this, [this](bool on) { OnToggleChanged(on); });
    }
}

void ToggleGroupListener::OnToggleChanged(bool on) {
    // Moving the selection can report one toggle off and another on; ignoring the off keeps it to
    // one action.
    if (!on || !group_) return;
    // Too many actions are refused as well as too few, which keeps the index below in range.
    if (toggleActions.size() != toggles_.size()) {
        DebugHandler::WarningFormat(debugLevel,
                                    "Not enough Toggle Action Events defined ({0}) for the amount of Toggles on Toggle Group ({1})",
                                    toggleActions.size(), toggles_.size());
        return;
    }
    engine::Toggle* first = group_->GetFirstActiveToggle();
    const auto at = std::find_if(toggles_.begin(), toggles_.end(), [first](const auto& t) { return t.get() == first; });
    if (at != toggles_.end()) toggleActions[static_cast<std::size_t>(at - toggles_.begin())].Invoke();
}

}  // namespace quorrix
