/*
 * Stores and edits pixels in one tightly packed byte array, 4 bytes per pixel, row after row; a
 * new picture is transparent black. Coordinates are not range-checked, so callers must keep them
 * inside.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cstddef>

namespace engine {

Image::Image(int w, int h)
    : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0) {}

// In a picture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
glm::u8vec4 Image::GetPixel(int x, int y) const {
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                     static_cast<std::size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::SetPixel(int x, int y, glm::u8vec4 rgba) {
    std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(x)) * 4];
    p[0] = rgba.r;
    p[1] = rgba.g;
    p[2] = rgba.b;
    p[3] = rgba.a;
}

void Image::FlipVertically() {
    std::size_t row = static_cast<std::size_t>(width) * 4;
    // Rows swap in pairs from the outside in; of 5 rows, 0 and 4 swap, then 1 and 3, and row 2
    // stays.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(top)),
                         pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(top + 1)),
                         pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(bottom)));
    }
}

void Image::MakeOpaque() {
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
}

}  // namespace engine
