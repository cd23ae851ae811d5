#pragma once

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/EventHandlers.h"

namespace quorrix {

// While its object is selected: Tab raises onTab, Return (the submit key) raises onSubmit.
class UISelectableEvents : public engine::Behaviour, public engine::ISelectHandler, public engine::IDeselectHandler {
public:
    engine::Event<> onTab;
    engine::Event<> onSubmit;

    void OnSelect() override;
    void OnDeselect() override;

private:
    engine::Routine PollKeys();

    engine::RoutineHandle polling_;
};

}  // namespace quorrix
