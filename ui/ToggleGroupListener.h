#pragma once

#include <vector>

#include "common/DebugLevel.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace quorrix {

// One action per toggle of the group on its object: switching a toggle on runs the action at the place of
// the group's first toggle that is on.
class ToggleGroupListener : public engine::Behaviour {
public:
    std::vector<engine::Event<>> toggleActions;
    DebugLevel debugLevel = DebugLevel::DevelopmentBuild;

protected:
    void OnCreate() override;

private:
    void OnToggleChanged(bool on);

    engine::Ref<engine::ToggleGroup> group_;
    std::vector<engine::Ref<engine::Toggle>> toggles_;
};

}  // namespace quorrix
