#pragma once

#include "engine/media/CameraFeed.h"

namespace engine {

// The synthetic camera: a moving test pattern at the requested size and frame rate. Frame n shows a
// vertical white bar at x = (n * 8) mod width over a colour gradient.
class PatternCameraFeed : public CameraFeed {
public:
    PatternCameraFeed(int width, int height, int frameRate);

    Result<bool> Update(double deltaSeconds) override;
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    const std::vector<std::uint8_t>& Pixels() const override { return pixels_; }

private:
    void Draw(std::int64_t frame);

    int width_;
    int height_;
    int frameRate_;
    double time_ = 0;
    std::int64_t frame_ = -1;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
