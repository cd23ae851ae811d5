#include "engine/video/VideoFrameTexture.h"

namespace engine {

VideoFrameTexture::VideoFrameTexture(int width, int height)
    : texture_(std::make_shared<Texture2D>(Image(width, height))) {}

bool VideoFrameTexture::Update(const VideoPlayer& player) {
    if (player.FrameVersion() == shownVersion_ || player.Pixels().empty()) return false;
    Image picture(player.Width(), player.Height());
    if (picture.pixels.size() != player.Pixels().size()) return false;
    shownVersion_ = player.FrameVersion();
    picture.pixels = player.Pixels();
    if (texture_)
        texture_->SetPixels(std::move(picture));
    else
        texture_ = std::make_shared<Texture2D>(std::move(picture));
    return true;
}

}  // namespace engine
