#pragma once

#include "engine/ui/Rect.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace engine {

class Texture;

// What the interface draws in one frame: textured, tinted quads in screen pixels, each clipped to a rectangle.
// Built without a GL context, so what an element would draw can be checked headless.
struct UiQuad {
    Texture* texture = nullptr;  // none: plain colour
    glm::vec2 corners[4];        // bottom-left, top-left, top-right, bottom-right
    glm::vec2 uvs[4];
    glm::vec4 color{1.0f};
    Rect clip;
};

struct UiDrawList {
    std::vector<UiQuad> quads;
    Rect clip{-1e9f, -1e9f, 2e9f, 2e9f};
};

}  // namespace engine
