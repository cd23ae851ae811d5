#pragma once

#include "engine/scene/Behaviour.h"

namespace quorrix {

// A scene driven by touch or keys alone hides the mouse cursor and keeps it in the window.
class HideCursor : public engine::Behaviour {
protected:
    void OnStart() override;
};

}  // namespace quorrix
