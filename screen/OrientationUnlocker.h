#pragma once

#include "engine/os/Screen.h"
#include "engine/scene/Behaviour.h"

namespace quorrix {

// Lets the screen turn freely while it is enabled.
class OrientationUnlocker : public engine::Behaviour {
protected:
    void OnEnable() override { engine::Screen::SetOrientation(engine::ScreenOrientation::AutoRotation); }
};

}  // namespace quorrix
