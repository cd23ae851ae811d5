/*
 * Wraps a camera as a texture: each Update polls the camera and copies a new frame, size and
 * pixels together, into the texture.
 */
#include "capture/WebCamTexture.h"

namespace quorrix {

WebCamTexture::WebCamTexture(engine::CameraDevice device, int requestedWidth, int requestedHeight,
                             int requestedFPS)
    : camera_(std::move(device), requestedWidth, requestedHeight, requestedFPS) {}

engine::Status WebCamTexture::Update(double deltaSeconds) {
    engine::Status running = camera_.Update(deltaSeconds);
    // Without a new frame the old picture stays, and the camera's status still reaches the caller.
    if (!camera_.DidUpdateThisFrame()) return running;
    engine::Image frame;
    frame.width = camera_.Width();
    frame.height = camera_.Height();
    frame.pixels = camera_.Pixels();
    SetPixels(std::move(frame));
    return running;
}

}  // namespace quorrix
