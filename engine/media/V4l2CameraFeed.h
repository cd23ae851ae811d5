#pragma once

#include "engine/core/Result.h"
#include "engine/media/CameraFeed.h"
#include "engine/video/Ffmpeg.h"

#include <memory>
#include <string>

namespace engine {

// A V4L2 camera through libavdevice, read without blocking: each update takes the frames that arrived.
class V4l2CameraFeed : public CameraFeed {
public:
    // The device picks the mode nearest to the request.
    static Result<std::unique_ptr<V4l2CameraFeed>> Open(const std::string& devicePath, int width, int height,
                                                         int frameRate);

    Result<bool> Update(double deltaSeconds) override;
    int Width() const override { return decoder_->width; }
    int Height() const override { return decoder_->height; }
    const std::vector<std::uint8_t>& Pixels() const override { return pixels_; }

private:
    V4l2CameraFeed() = default;
    Status Convert();

    ffmpeg::InputPtr input_;
    ffmpeg::CodecPtr decoder_;
    ffmpeg::FramePtr frame_;
    ffmpeg::FramePtr latest_;
    ffmpeg::PacketPtr packet_;
    ffmpeg::ScalerPtr scaler_;
    int stream_ = -1;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
