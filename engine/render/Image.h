#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

// How a buffer of picture rows is ordered: an Image's rows run from the top; GL's read-back from the bottom.
enum class RowOrder { TopDown, BottomUp };

// An 8-bit RGBA picture in memory, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4

    Image() = default;
    Image(int width, int height);

    bool empty() const { return width <= 0 || height <= 0; }
    // x from the left, y from the top.
    glm::u8vec4 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, glm::u8vec4 rgba);
    // Turns the picture upside down in place (GL keeps rows from the bottom).
    void FlipVertically();
    // Sets every alpha to 255.
    void MakeOpaque();
};

}  // namespace engine
