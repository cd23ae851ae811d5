#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"

#include <vector>

namespace engine {

class Toggle;

// Keeps at most one of its toggles on; without allowSwitchOff a click cannot turn the one that is on off.
class ToggleGroup final : public Behaviour {
public:
    bool allowSwitchOff = false;

    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    // Turns every other toggle off, raising their events when sendCallback.
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    // The toggles that are on, in the order they joined.
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);
    std::vector<Toggle*> toggles() const;

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
