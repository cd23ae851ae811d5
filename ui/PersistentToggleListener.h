#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Toggle.h"

namespace quorrix {

// Tells its listeners the toggle's state on every change and again each time it is shown, so that a panel
// that was hidden meanwhile still matches its switch. An animator on the object shows the pressed state.
class PersistentToggleListener : public engine::Behaviour {
public:
    engine::Event<> onToggleOn;
    engine::Event<> onToggleOff;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Toggle> toggle;

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    void Fire(bool on);
};

}  // namespace quorrix
