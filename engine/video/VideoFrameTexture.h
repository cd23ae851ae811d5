#pragma once

#include "engine/render/Texture2D.h"
#include "engine/video/VideoPlayer.h"

#include <cstdint>
#include <memory>

namespace engine {

// A texture that shows a video player's current picture; the picture is copied only when it has changed.
class VideoFrameTexture {
public:
    VideoFrameTexture() = default;
    // Made at once, blank, at the video's size (for materials that take it before the first picture).
    VideoFrameTexture(int width, int height);

    // Copies a new picture in, making the texture with the first one if needed; true when it did.
    bool Update(const VideoPlayer& player);
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }

private:
    std::shared_ptr<Texture2D> texture_;
    std::uint64_t shownVersion_ = 0;
};

}  // namespace engine
