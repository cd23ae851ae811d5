/*
 * Puts a new player picture on the screen's material, using two textures in turn.
 */
#include "renderer/VideoScreen.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace quorrix {

void VideoScreen::OnLateUpdate() {
    if (player.FrameVersion() == shownVersion_) return;
    engine::VideoFrameTexture& next = frames_[1 - shown_];
    // After a failed update neither the index nor the version moves, so the next late update tries
    // again.
    if (!next.Update(player)) return;
    shown_ = 1 - shown_;
    shownVersion_ = player.FrameVersion();
    if (auto* renderer = GetComponent<engine::RendererComponent>()) renderer->material().mainTexture = next.texture();
}

void VideoScreen::ReleasePictures() {
    if (auto* renderer = GetComponent<engine::RendererComponent>()) renderer->material().mainTexture = nullptr;
    for (engine::VideoFrameTexture& frame : frames_) frame = {};
    shownVersion_ = 0;
}

}  // namespace quorrix
