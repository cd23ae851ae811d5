#include "motion/live/RigDebugElement.h"

namespace quorrix {

void RigDebugElement::OnLateUpdate() {
    if (!line) return;
    line->segments.clear();
    // A joint that went away leaves no line behind.
    if (pointA && pointB) line->segments.push_back({pointA->position(), pointB->position()});
}

}  // namespace quorrix
