#pragma once

#include "engine/core/Result.h"
#include "engine/media/CameraDevice.h"
#include "engine/media/CameraImage.h"
#include "engine/render/Texture2D.h"

namespace quorrix {

// The streaming image of one camera as a texture the interface can draw. Its size is that of the last
// frame that arrived: zero until the first one.
class WebCamTexture final : public engine::Texture2D {
public:
    WebCamTexture(engine::CameraDevice device, int requestedWidth, int requestedHeight, int requestedFPS);

    engine::Status Play() { return camera_.Play(); }
    void Stop() { camera_.Stop(); }
    bool isPlaying() const { return camera_.IsPlaying(); }
    // Takes the newest camera frame, if one came; once per frame. Fails once when the camera is lost.
    engine::Status Update(double deltaSeconds);
    bool didUpdateThisFrame() const { return camera_.DidUpdateThisFrame(); }
    int videoRotationAngle() const { return camera_.VideoRotationAngle(); }
    bool videoVerticallyMirrored() const { return camera_.VideoVerticallyMirrored(); }
    const std::string& deviceName() const { return camera_.Device().name; }
    // The last frame's pixels, rows from the top.
    const std::vector<std::uint8_t>& pixels() const { return image().pixels; }

private:
    engine::CameraImage camera_;
};

}  // namespace quorrix
