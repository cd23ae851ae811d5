/*
 * Draws icons in code as white shapes whose alpha carries the form, so a tint can colour them.
 * Each icon is a function giving the distance to its edge, negative inside, which Draw samples
 * once per pixel. Shapes are combined through those distances: the smaller of two joins them, the
 * larger keeps their overlap, and a negated one cuts a hole. Each call draws a new sprite.
 */
#include "scenes/parts/DrawnSprites.h"

#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <string>
#include <utility>

namespace quorrix {
namespace {

constexpr int kSize = 64;

// Coverage of each pixel from a signed distance in pixels (negative inside), smoothed over one pixel.
std::shared_ptr<engine::Sprite> Draw(std::string name, const std::function<float(glm::vec2)>& distance) {
    engine::Image image(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Samples pixel centres with y pointing up: row 0 is at 63.5 and row 63 at 0.5, so the
            // shapes' coordinates start at the bottom left.
            const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(kSize - y) - 0.5f);
            const float coverage = std::clamp(0.5f - distance(p), 0.0f, 1.0f);
            image.SetPixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(coverage * 255.0f))});
        }
    return engine::Sprite::Whole(std::move(name), std::make_shared<engine::Texture2D>(std::move(image)));
}

float Circle(glm::vec2 p, glm::vec2 centre, float radius) { return glm::length(p - centre) - radius; }

// The excess per axis is positive outside: for the box from (28, 12) to (36, 38), the point (39,
// 42) lies 3 and 4 beyond, so 5 away. Inside, the nearest side counts, which gives -4 at (32, 25).
float Box(glm::vec2 p, glm::vec2 lo, glm::vec2 hi) {
    const glm::vec2 d = glm::max(lo - p, p - hi);
    return glm::length(glm::max(d, glm::vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f);
}

// Distance to the segment from a to b, minus half the stroke width.
float Stroke(glm::vec2 p, glm::vec2 a, glm::vec2 b, float width) {
    const glm::vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - a - t * ab) - width * 0.5f;
}

// Two lobes over a point below them.
float HeartShape(glm::vec2 p) {
    const float lobes = std::min(Circle(p, {21.0f, 42.0f}, 13.0f), Circle(p, {43.0f, 42.0f}, 13.0f));
    // The corners run clockwise, so the cross product below is positive on the outer side of each
    // edge; the opposite order would turn the sides inside out.
    const glm::vec2 a{9.5f, 38.0f}, b{54.5f, 38.0f}, c{32.0f, 8.0f};
    float point = p.y - a.y;
    for (auto [from, to] : {std::pair{b, c}, std::pair{c, a}}) {
        const glm::vec2 edge = glm::normalize(to - from);
        point = std::max(point, edge.x * (p.y - from.y) - edge.y * (p.x - from.x));
    }
    return std::min(lobes, point);
}

}  // namespace

std::shared_ptr<engine::Sprite> DrawnSprites::Heart() { return Draw("Heart", HeartShape); }

std::shared_ptr<engine::Sprite> DrawnSprites::HeartOutline() {
    // Keeps the band of distances from -5 to 0: -2.5 stays -2.5, the middle of the line, and -8
    // gives 3, the empty inside. The outer edge is that of the filled heart.
    return Draw("HeartOutline", [](glm::vec2 p) { return std::abs(HeartShape(p) + 2.5f) - 2.5f; });
}

std::shared_ptr<engine::Sprite> DrawnSprites::Info() {
    return Draw("Info", [](glm::vec2 p) {
        const float disc = Circle(p, {32.0f, 32.0f}, 30.0f);
        const float mark = std::min(Circle(p, {32.0f, 46.0f}, 4.5f), Box(p, {28.0f, 12.0f}, {36.0f, 38.0f}));
        // Cuts the mark out of the disc: at (32, 25) the disc gives -23 and the mark -4, so the
        // result is 4, which is clear.
        return std::max(disc, -mark);
    });
}

std::shared_ptr<engine::Sprite> DrawnSprites::Play() {
    // A triangle pointing right: inside all three edges' half-planes.
    return Draw("Play", [](glm::vec2 p) {
        const glm::vec2 a{18.0f, 10.0f}, b{18.0f, 54.0f}, c{54.0f, 32.0f};
        float d = a.x - p.x;
        for (auto [from, to] : {std::pair{b, c}, std::pair{c, a}}) {
            const glm::vec2 edge = to - from;
            const glm::vec2 outward = glm::normalize(glm::vec2(-edge.y, edge.x));
            d = std::max(d, glm::dot(p - from, outward));
        }
        return d;
    });
}

std::shared_ptr<engine::Sprite> DrawnSprites::Pause() {
    return Draw("Pause", [](glm::vec2 p) {
        return std::min(Box(p, {16.0f, 10.0f}, {27.0f, 54.0f}), Box(p, {37.0f, 10.0f}, {48.0f, 54.0f}));
    });
}

std::shared_ptr<engine::Sprite> DrawnSprites::Back() {
    return Draw("Back", [](glm::vec2 p) {
        // Both strokes meet at (20, 32), where their rounded ends close the corner.
        return std::min(Stroke(p, {40.0f, 54.0f}, {20.0f, 32.0f}, 7.0f), Stroke(p, {20.0f, 32.0f}, {40.0f, 10.0f}, 7.0f));
    });
}

}  // namespace quorrix
