#include "scenes/parts/DrawnSprites.h"

#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <string>

namespace quorrix {
namespace {

constexpr int kSize = 64;

// Coverage of each pixel from a signed distance in pixels (negative inside), smoothed over one pixel.
std::shared_ptr<engine::Sprite> Draw(std::string name, const std::function<float(glm::vec2)>& distance) {
    engine::Image image(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(kSize - y) - 0.5f);
            const float coverage = std::clamp(0.5f - distance(p), 0.0f, 1.0f);
            image.SetPixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(coverage * 255.0f))});
        }
    return engine::Sprite::Whole(std::move(name), std::make_shared<engine::Texture2D>(std::move(image)));
}

float Circle(glm::vec2 p, glm::vec2 centre, float radius) { return glm::length(p - centre) - radius; }

float Box(glm::vec2 p, glm::vec2 lo, glm::vec2 hi) {
    const glm::vec2 d = glm::max(lo - p, p - hi);
    return glm::length(glm::max(d, glm::vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f);
}

}  // namespace

std::shared_ptr<engine::Sprite> DrawnSprites::Info() {
    return Draw("Info", [](glm::vec2 p) {
        const float disc = Circle(p, {32.0f, 32.0f}, 30.0f);
        const float mark = std::min(Circle(p, {32.0f, 46.0f}, 4.5f), Box(p, {28.0f, 12.0f}, {36.0f, 38.0f}));
        return std::max(disc, -mark);
    });
}

}  // namespace quorrix
