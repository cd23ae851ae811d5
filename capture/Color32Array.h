#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec4.hpp>

namespace quorrix {

// A frame buffer for camera pixels, filled by whoever needs the pixels.
struct Color32Array {
    std::vector<glm::u8vec4> colors;
    std::vector<std::uint8_t> bytes;
};

}  // namespace quorrix
