/*
 * Draws on an opaque RGBA byte buffer by measuring how far each pixel centre lies from a shape.
 * DrawLine turns that distance into a coverage and Blend mixes the colour in by that share; a disc
 * is a line of no length. Shapes may reach past the picture, as only pixels inside it are touched.
 */
#include "motion/demo/RgbaCanvas.h"

#include <algorithm>
#include <cmath>

namespace quorrix {

RgbaCanvas::RgbaCanvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height * 4, 255) {}

void RgbaCanvas::Fill(Colour colour) {
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = colour.r;
        pixels_[i + 1] = colour.g;
        pixels_[i + 2] = colour.b;
        pixels_[i + 3] = 255;
    }
}

// Moves each channel towards the colour by the coverage: 255 towards 55 at 0.25 gives 205.
// Coverage above 1 counts as 1, so results stay within a byte, and alpha is left alone.
void RgbaCanvas::Blend(int x, int y, float coverage, Colour colour) {
    if (coverage <= 0.0f || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const float a = std::min(coverage, 1.0f);
    std::uint8_t* pixel = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    const std::uint8_t source[] = {colour.r, colour.g, colour.b};
    for (int c = 0; c < 3; ++c) pixel[c] = static_cast<std::uint8_t>(std::lround(pixel[c] + (source[c] - pixel[c]) * a));
}

void RgbaCanvas::DrawLine(float x0, float y0, float x1, float y1, float thickness, Colour colour) {
    const float radius = 0.5f * thickness;
    // The box is a pixel wider than the radius because the soft edge reaches half a pixel beyond
    // it.
    const int left = static_cast<int>(std::floor(std::min(x0, x1) - radius - 1.0f));
    const int right = static_cast<int>(std::ceil(std::max(x0, x1) + radius + 1.0f));
    const int top = static_cast<int>(std::floor(std::min(y0, y1) - radius - 1.0f));
    const int bottom = static_cast<int>(std::ceil(std::max(y0, y1) + radius + 1.0f));
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    const float lengthSquared = dx * dx + dy * dy;
    for (int y = std::max(top, 0); y <= std::min(bottom, height_ - 1); ++y) {
        for (int x = std::max(left, 0); x <= std::min(right, width_ - 1); ++x) {
            const float px = static_cast<float>(x) + 0.5f - x0;
            const float py = static_cast<float>(y) + 0.5f - y0;
            // `t` is the nearest point along the segment, clamped to its ends, which makes them
            // round. A zero length would divide by zero, so the start point is used.
            const float t = lengthSquared > 0.0f ? std::clamp((px * dx + py * dy) / lengthSquared, 0.0f, 1.0f) : 0.0f;
            const float distance = std::hypot(px - t * dx, py - t * dy);
            // With thickness 4 the radius is 2: a centre 1.5 away is fully covered, one at 2 is
            // half covered, and one at 2.5 is untouched.
            Blend(x, y, radius + 0.5f - distance, colour);
        }
    }
}

void RgbaCanvas::DrawDisc(float x, float y, float radius, Colour colour) { DrawLine(x, y, x, y, 2.0f * radius, colour); }

}  // namespace quorrix
