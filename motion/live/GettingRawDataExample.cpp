/*
 * Adds an image to its own object and, each time the camera starts streaming, gives it a new
 * texture of the camera's size.
 */
#include "motion/live/GettingRawDataExample.h"

#include "capture/ActiveWebCam.h"
#include "engine/scene/SceneObject.h"

namespace quorrix {

void GettingRawDataExample::OnCreate() {
    rawImage = sceneObject().AddComponent<engine::RawImage>();
    ActiveWebCam::OnWebCamStartStreaming.Subscribe(*this, [this] { OnStreamingStarted(); });
    ActiveWebCam::OnWebCamStopStreaming.Subscribe(*this, [this] { isStreaming = false; });
}

void GettingRawDataExample::OnStreamingStarted() {
    isStreaming = true;
    const std::shared_ptr<WebCamTexture>& camera = ActiveWebCam::Instance().Texture;
    // Made anew at each start, as the size may differ from the last stream's; without a camera
    // texture it is 0 x 0.
    texture = std::make_shared<engine::Texture2D>(engine::Image(camera ? camera->width() : 0, camera ? camera->height() : 0));
    if (rawImage) rawImage->texture = texture;
}

}  // namespace quorrix
