#pragma once

#include "engine/core/Result.h"
#include "engine/media/CameraFeed.h"
#include "engine/video/VideoPlayer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// The synthetic camera playing a video file in a loop, frames at the file's own rate. Removing the file, or
// cutting it short, while it plays is this camera's way of being unplugged.
class VideoFileCameraFeed : public CameraFeed {
public:
    // Fails when the file cannot be played.
    static Result<std::unique_ptr<VideoFileCameraFeed>> Open(const std::string& path);

    Result<bool> Update(double deltaSeconds) override;
    int Width() const override { return player_.Width(); }
    int Height() const override { return player_.Height(); }
    const std::vector<std::uint8_t>& Pixels() const override { return player_.Pixels(); }
    int Rotation() const override { return player_.Rotation(); }

private:
    VideoFileCameraFeed() = default;

    VideoPlayer player_;
    std::string path_;
    std::uintmax_t size_ = 0;
    std::string error_;
    std::uint64_t seenVersion_ = 0;
};

}  // namespace engine
