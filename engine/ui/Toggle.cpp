/*
 * Holds an on/off state and keeps its graphic, its listeners and its group in step with it. Clicks
 * and both setters end in Set(), while the rule against switching off the last toggle applies to
 * clicks alone.
 */
#include "engine/ui/Toggle.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) old->UnregisterToggle(*this);
    group_ = group;
    if (group) {
        group->RegisterToggle(*this);
        // A toggle that joins while on switches the others off, and their events are raised.
        if (isOn_) group->NotifyToggleOn(*this, true);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    const ToggleGroup* group = group_.get();
    if (isOn_ && group && !group->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() { ShowGraphic(); }

void Toggle::OnDestroy() {
    if (ToggleGroup* group = group_.get()) group->UnregisterToggle(*this);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* group = group_.get();
    // The state changes before anyone is told, and the group switches the others off before this
    // toggle's own event, so listeners see the new state.
    isOn_ = on;
    if (on && group) group->NotifyToggleOn(*this, notify);
    ShowGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() const {
    if (Graphic* mark = graphic.get()) mark->SetEnabled(isOn_);
}

}  // namespace engine
