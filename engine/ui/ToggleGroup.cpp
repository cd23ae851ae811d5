/*
 * Keeps a list of toggles and switches the others off when one reports that it is on. The group
 * calls back into the toggles' setters, and a toggle being switched off does not notify the group,
 * so the exchange ends there.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    if (std::none_of(toggles_.begin(), toggles_.end(), [&](const Ref<Toggle>& t) { return t.get() == &toggle; }))
        toggles_.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    // References whose toggle no longer exists are dropped along the way.
    std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    // toggles() returns a copy, so a listener that adds or removes a toggle does not disturb this
    // loop.
    for (Toggle* other : toggles()) {
        if (other == &toggle || !other->isOn()) continue;
        if (sendCallback) other->SetIsOn(false);
        else other->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (Toggle* toggle : toggles())
        if (toggle->isOn()) on.push_back(toggle);
    return on;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    const auto on = ActiveToggles();
    return on.empty() ? nullptr : on.front();
}

// Does not look at allowSwitchOff, so code can clear a group where a click could not.
void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    for (Toggle* toggle : toggles()) {
        if (sendCallback) toggle->SetIsOn(false);
        else toggle->SetIsOnWithoutNotify(false);
    }
}

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> live;
    for (const Ref<Toggle>& t : toggles_)
        if (Toggle* toggle = t.get()) live.push_back(toggle);
    return live;
}

}  // namespace engine
