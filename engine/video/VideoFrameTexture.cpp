/*
 * Copies a player's RGBA picture into a texture when its version differs from the one last shown,
 * turning the rows upside down on the way.
 */
#include "engine/video/VideoFrameTexture.h"

#include <cstring>

namespace engine {

VideoFrameTexture::VideoFrameTexture(int width, int height)
    : texture_(std::make_shared<Texture2D>(Image(width, height))) {}

bool VideoFrameTexture::Update(const VideoPlayer& player) {
    const std::vector<std::uint8_t>& pixels = player.Pixels();
    if (player.FrameVersion() == shownVersion_ || pixels.empty()) return false;
    const int width = player.Width();
    const int height = player.Height();
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // A 4 x 2 picture takes 16 * 2 = 32 bytes. Any other amount returns before the version is
    // noted, so the next call tries again.
    if (pixels.size() != row * static_cast<std::size_t>(height)) return false;
    shownVersion_ = player.FrameVersion();
    if (!texture_) texture_ = std::make_shared<Texture2D>();
    // One pass from the decoder's rows (from the top) into the texture's own buffer in GL's order.
    Image& picture = texture_->Overwrite(width, height, RowOrder::BottomUp);
    for (int y = 0; y < height; ++y)
        std::memcpy(picture.pixels.data() + row * static_cast<std::size_t>(height - 1 - y),
                    pixels.data() + row * static_cast<std::size_t>(y), row);
    return true;
}

}  // namespace engine
