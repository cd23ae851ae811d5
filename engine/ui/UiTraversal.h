#pragma once

#include "engine/ui/Rect.h"

#include <functional>
#include <glm/vec2.hpp>
#include <vector>

namespace engine {

class Graphic;

// The interface's elements in drawing order: root canvases by sorting order, each tree depth first with a
// parent before its children; a disabled canvas below a root hides its part, masks narrow the clip.
class UiTraversal {
public:
    using Visit = std::function<void(Graphic& graphic, const Rect& clip)>;
    static void ForEachGraphic(const Visit& visit);

    // The graphics a pointer at `screen` hits, topmost first: raycast targets in enabled, active elements
    // whose groups block raycasts, inside their clip.
    static std::vector<Graphic*> Raycast(glm::vec2 screen);
};

}  // namespace engine
