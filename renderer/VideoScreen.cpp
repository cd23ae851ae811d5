#include "renderer/VideoScreen.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace quorrix {

void VideoScreen::OnLateUpdate() {
    if (!frame_.Update(player)) return;
    auto* renderer = GetComponent<engine::RendererComponent>();
    if (renderer && renderer->material().mainTexture != frame_.texture()) renderer->material().mainTexture = frame_.texture();
}

}  // namespace quorrix
