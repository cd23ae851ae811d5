/*
 * Paints a test picture in place of a real camera's. Update() adds up the elapsed time and works
 * out which frame is due, and Draw() repaints the whole buffer for it. The picture depends only on
 * the frame number and the size, so equal frame numbers give equal pixels.
 */
#include "engine/media/PatternCameraFeed.h"

#include <cmath>

namespace engine {
namespace {

constexpr int kBarWidth = 8;
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;
constexpr int kDefaultFrameRate = 30;

}  // namespace

PatternCameraFeed::PatternCameraFeed(int width, int height, int frameRate)
    : width_(width > 0 ? width : kDefaultWidth),
      height_(height > 0 ? height : kDefaultHeight),
      frameRate_(frameRate > 0 ? frameRate : kDefaultFrameRate),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4) {}

Result<bool> PatternCameraFeed::Update(double deltaSeconds) {
    // The first frame arrives with the first update; later ones at the frame rate.
    const bool first = frame_ < 0;
    time_ += first ? 0.0 : deltaSeconds;
    // At 30 frames per second, 0.1 seconds make frame 3 due. The small addend keeps rounding in
    // the summed time from delaying a frame. A long step jumps straight to the newest frame.
    const auto due = static_cast<std::int64_t>(std::floor(time_ * frameRate_ + 1e-6));
    if (!first && due <= frame_) return false;
    frame_ = first ? 0 : due;
    Draw(frame_);
    return true;
}

void PatternCameraFeed::Draw(std::int64_t frame) {
    // At width 640 the bar stands at 632 in frame 79 and is back at 0 in frame 80.
    const auto barX = static_cast<int>((frame * kBarWidth) % width_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            std::uint8_t* pixel = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                            static_cast<std::size_t>(x)) * 4];
            const bool bar = x >= barX && x < barX + kBarWidth;
            pixel[0] = bar ? 255 : static_cast<std::uint8_t>(x * 255 / width_);
            pixel[1] = bar ? 255 : static_cast<std::uint8_t>(y * 255 / height_);
            // Blue rises by 4 each frame and repeats after 64 frames.
            pixel[2] = bar ? 255 : static_cast<std::uint8_t>(frame * 4 % 256);
            pixel[3] = 255;
        }
    }
}

}  // namespace engine
