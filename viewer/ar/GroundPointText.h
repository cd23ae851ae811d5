#pragma once

#include <string>

#include <glm/vec3.hpp>

namespace quorrix {

// A point on the ground for the log: "(x, z)" in units, two decimals.
std::string GroundPointText(glm::vec3 point);

}  // namespace quorrix
