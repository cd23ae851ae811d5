#pragma once

#include <glm/vec2.hpp>

namespace quorrix::Quorrix {

// Where the rig's pointer is: the mouse, or between the two fingers of a two-finger gesture.
glm::vec2 OrbitPointer();

}  // namespace quorrix::Quorrix
