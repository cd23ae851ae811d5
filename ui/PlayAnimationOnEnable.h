#pragma once

#include "engine/anim/Animation.h"
#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"

namespace quorrix {

// Plays its clip from the start each time its object is shown.
class PlayAnimationOnEnable : public engine::Behaviour {
public:
    engine::Ref<engine::Animation> anim;

protected:
    void OnEnable() override;
};

}  // namespace quorrix
