#pragma once

// Test pictures that carry their frame number: the top quarter holds kFrameBits black or white
// cells (most significant bit first), the rest changing noise so that encoders have work to do.

#include <cstdint>
#include <vector>

namespace engine::test {

constexpr int kFrameBits = 10;

inline std::vector<std::uint8_t> PatternFrame(int width, int height, int frame) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    std::uint32_t noise = 2166136261u ^ static_cast<std::uint32_t>(frame) * 16777619u;
    const int band = height / 4;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                         static_cast<std::size_t>(x)) * 4];
            std::uint8_t value = 0;
            if (y < band) {
                const int bit = kFrameBits - 1 - x * kFrameBits / width;
                value = ((frame >> bit) & 1) != 0 ? 255 : 0;
                pixel[0] = pixel[1] = pixel[2] = value;
            } else {
                noise = noise * 1664525u + 1013904223u;
                pixel[0] = static_cast<std::uint8_t>(noise >> 24);
                pixel[1] = static_cast<std::uint8_t>(noise >> 16);
                pixel[2] = static_cast<std::uint8_t>(noise >> 8);
            }
            pixel[3] = 255;
        }
    }
    return rgba;
}

// Reads the number back from the middle of each cell; -1 for a picture of the wrong size.
inline int ReadFrameNumber(const std::vector<std::uint8_t>& rgba, int width, int height) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return -1;
    }
    int number = 0;
    const int y = height / 8;
    for (int cell = 0; cell < kFrameBits; ++cell) {
        const int x = (2 * cell + 1) * width / (2 * kFrameBits);
        const std::uint8_t* pixel = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                           static_cast<std::size_t>(x)) * 4];
        const int luma = (pixel[0] + pixel[1] + pixel[2]) / 3;
        number = number * 2 + (luma > 127 ? 1 : 0);
    }
    return number;
}

}  // namespace engine::test
