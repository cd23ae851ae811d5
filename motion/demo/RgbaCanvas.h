#pragma once

#include <cstdint>
#include <vector>

namespace quorrix {

// An RGBA picture (rows top to bottom) with the few shapes a stick figure needs, edges smoothed.
class RgbaCanvas {
public:
    struct Colour {
        std::uint8_t r, g, b;
    };

    RgbaCanvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    void Fill(Colour colour);
    // A line `thickness` pixels wide with round ends.
    void DrawLine(float x0, float y0, float x1, float y1, float thickness, Colour colour);
    void DrawDisc(float x, float y, float radius, Colour colour);

private:
    void Blend(int x, int y, float coverage, Colour colour);

    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace quorrix
