#pragma once

#include <glm/vec2.hpp>

namespace quorrix {

// Whether a screen point (pixels from the lower left) keeps clear of the interface bands along the bottom
// and top edges.
bool ClearOfEdgeBands(glm::vec2 position, float band);

// Whether the pointer is on the interface or an interface element holds the selection.
bool InterfaceHasPointer();

}  // namespace quorrix
