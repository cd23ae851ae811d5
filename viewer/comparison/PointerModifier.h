#pragma once

#include "engine/input/Input.h"

namespace quorrix::VisualiationTool {

// The rig's alternative input: either shift key held turns a primary-button drag from orbiting into panning.
inline bool ModifierHeld() {
    return engine::Input::GetKey(engine::KeyCode::LeftShift) || engine::Input::GetKey(engine::KeyCode::RightShift);
}

}  // namespace quorrix::VisualiationTool
