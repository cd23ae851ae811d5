#include "renderer/VideoScreen.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace quorrix {

void VideoScreen::OnLateUpdate() {
    if (player.FrameVersion() == shownVersion_ || player.Pixels().empty()) return;
    shownVersion_ = player.FrameVersion();
    engine::Image picture(player.Width(), player.Height());
    if (picture.pixels.size() != player.Pixels().size()) return;
    picture.pixels = player.Pixels();
    if (!texture_) {
        texture_ = std::make_shared<engine::Texture2D>(std::move(picture));
        if (auto* renderer = GetComponent<engine::RendererComponent>()) renderer->material().mainTexture = texture_;
    } else {
        texture_->SetPixels(std::move(picture));
    }
}

}  // namespace quorrix
