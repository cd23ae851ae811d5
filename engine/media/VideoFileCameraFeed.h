#pragma once

#include "engine/core/Result.h"
#include "engine/media/CameraFeed.h"
#include "engine/video/VideoPlayer.h"

#include <memory>
#include <string>

namespace engine {

// The synthetic camera playing a video file in a loop, frames at the file's own rate.
class VideoFileCameraFeed : public CameraFeed {
public:
    // Fails when the file cannot be played.
    static Result<std::unique_ptr<VideoFileCameraFeed>> Open(const std::string& path);

    bool Update(double deltaSeconds) override;
    int Width() const override { return player_.Width(); }
    int Height() const override { return player_.Height(); }
    const std::vector<std::uint8_t>& Pixels() const override { return player_.Pixels(); }
    int Rotation() const override { return player_.Rotation(); }

private:
    VideoFileCameraFeed() = default;

    VideoPlayer player_;
    std::uint64_t seenVersion_ = 0;
};

}  // namespace engine
