#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <vector>

namespace engine {

// The source behind a CameraImage: a V4L2 device, the test pattern or a video file.
class CameraFeed {
public:
    virtual ~CameraFeed() = default;
    // Moves the feed on by `deltaSeconds`; true when a new frame arrived. A failure says why the camera
    // went away or why its frames cannot be shown; the feed gives nothing more after one.
    virtual Result<bool> Update(double deltaSeconds) = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Width x Height RGBA, rows top to bottom.
    virtual const std::vector<std::uint8_t>& Pixels() const = 0;
    // Clockwise degrees the frames are turned by.
    virtual int Rotation() const { return 0; }
    virtual bool VerticallyMirrored() const { return false; }
};

}  // namespace engine
