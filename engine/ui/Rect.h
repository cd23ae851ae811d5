/*
 * Stores one corner and a size and derives the other points, so moving x or y keeps the size.
 */
#pragma once

#include <glm/vec2.hpp>

namespace engine {

// An axis-aligned rectangle: x, y its lower left corner.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    // Edges count as inside, so two touching rectangles both contain a point on their shared
    // border.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    static Rect MinMax(glm::vec2 min, glm::vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
};

}  // namespace engine
