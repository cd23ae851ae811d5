#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/RectTransform.h"

namespace quorrix {

// Puts its rectangle back at its anchors one frame after each enable, once layout and any drag have
// moved it.
class Handle : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> rectTransform;

protected:
    void OnEnable() override;

private:
    engine::Routine CenterNextFrame();
};

}  // namespace quorrix
