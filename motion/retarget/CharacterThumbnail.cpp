/*
 * Paints each character as flat capsules on a square image by dropping z and filling the pixels
 * near each segment. One scale, taken from the tallest figure, serves the whole picture, so
 * relative heights stay true. Figures stand on a common floor line, each centred in an equal share
 * of the width.
 */
#include "motion/retarget/CharacterThumbnail.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace quorrix {

namespace {

const glm::u8vec4 kBackground{232, 232, 236, 255};

// Clamping t keeps the nearest point between the ends, which rounds the capsule's caps; a segment
// of no length counts as the point a.
float DistanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    const float t = lengthSquared > 0.0f ? std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

glm::u8vec4 ToPixel(glm::vec3 color) {
    const glm::vec3 c = glm::clamp(color, 0.0f, 1.0f) * 255.0f;
    return {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g), static_cast<std::uint8_t>(c.b), 255};
}

}  // namespace

engine::Image CharacterThumbnail::Draw(const std::vector<CharacterShape>& shapes, const std::vector<glm::vec3>& colors,
                                       int size) {
    engine::Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) image.SetPixel(x, y, kBackground);
    if (shapes.empty()) return image;

    // Metres to pixels: the tallest figure fills 90% of the height; figures share the width.
    float tallest = 0.0f;
    for (const CharacterShape& shape : shapes)
        for (const auto& segment : shape.segments)
            tallest = std::max({tallest, segment.from.y + segment.radius, segment.to.y + segment.radius});
    // At size 128 one figure has a slot of 128, and the height decides (115.2 against 121.6
    // pixels); with two the slot is 64, and the width does (60.8).
    const float slot = static_cast<float>(size) / static_cast<float>(shapes.size());
    // Arm span is about the height, so a figure needs about its height in width too.
    const float scale = std::min(0.9f * static_cast<float>(size), 0.95f * slot) / tallest;
    const float floorY = 0.95f * static_cast<float>(size);

    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const float centreX = slot * (static_cast<float>(i) + 0.5f);
        auto toPixel = [&](glm::vec3 p) { return glm::vec2(centreX + p.x * scale, floorY - p.y * scale); };
        // A shape without a colour of its own is drawn in mid grey.
        const glm::u8vec4 fill = ToPixel(i < colors.size() ? colors[i] : glm::vec3(0.5f));
        for (const auto& segment : shapes[i].segments) {
            const glm::vec2 a = toPixel(segment.from);
            const glm::vec2 b = toPixel(segment.to);
            // Four 1.75 m figures at size 128 get about 16.7 pixels per metre, so a finger's
            // radius is under 0.2; the half-pixel minimum below keeps it visible.
            const float r = segment.radius * scale;
            const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - r)));
            const int x1 = std::min(size - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + r)));
            const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - r)));
            const int y1 = std::min(size - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + r)));
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    if (DistanceToSegment({x + 0.5f, y + 0.5f}, a, b) <= std::max(r, 0.5f)) image.SetPixel(x, y, fill);
        }
    }
    return image;
}

}  // namespace quorrix
