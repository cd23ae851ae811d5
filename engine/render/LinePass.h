#pragma once

#include <span>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/RenderView.h"

namespace engine {

class LineRenderer;

// Draws line renderers into one view after its scene: each segment a band of its width in pixels, clipped at
// the near plane, blended by its colour's alpha. Needs a current GL context.
class LinePass {
public:
    LinePass() = default;
    LinePass(const LinePass&) = delete;
    LinePass& operator=(const LinePass&) = delete;
    ~LinePass();

    void Draw(const RenderView& view, std::span<LineRenderer* const> lines);

private:
    struct Vertex {
        glm::vec4 position;  // normalised device coordinates
        glm::vec4 color;
    };
    bool EnsureObjects();

    unsigned generation_ = 0;
    unsigned vertexArray_ = 0;
    unsigned buffer_ = 0;
    // Kept between views so that drawing allocates nothing once it has grown.
    std::vector<Vertex> vertices_;
};

}  // namespace engine
