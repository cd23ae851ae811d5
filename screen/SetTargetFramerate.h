#pragma once

#include "engine/scene/Behaviour.h"

namespace quorrix {

// At its first frame: 60 frames per second and a visible status bar.
class SetTargetFramerate : public engine::Behaviour {
protected:
    void OnStart() override;
};

}  // namespace quorrix
