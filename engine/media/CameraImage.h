#pragma once

#include "engine/core/Result.h"
#include "engine/media/CameraDevice.h"
#include "engine/media/CameraFeed.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The live image of one camera: asked for a size and frame rate, it reports what the device gives.
// Update() once per frame takes the newest camera frame.
class CameraImage {
public:
    CameraImage(CameraDevice device, int requestedWidth, int requestedHeight, int requestedFrameRate);
    ~CameraImage();
    CameraImage(const CameraImage&) = delete;
    CameraImage& operator=(const CameraImage&) = delete;

    // Opens the camera; on failure the image does not play and the reason is logged and returned.
    Status Play();
    void Stop();
    bool IsPlaying() const { return feed_ != nullptr; }

    // Fails once when the camera goes away or sends frames that cannot be shown: the image then stops,
    // and the failure says why.
    Status Update(double deltaSeconds);
    // A new camera frame arrived in the last Update.
    bool DidUpdateThisFrame() const { return didUpdateThisFrame_; }

    int Width() const { return feed_ ? feed_->Width() : 0; }
    int Height() const { return feed_ ? feed_->Height() : 0; }
    // Clockwise degrees, and whether frames come upside down.
    int VideoRotationAngle() const { return feed_ ? feed_->Rotation() : 0; }
    bool VideoVerticallyMirrored() const { return feed_ && feed_->VerticallyMirrored(); }
    // The newest frame: Width() x Height() RGBA, rows top to bottom.
    const std::vector<std::uint8_t>& Pixels() const;
    // Grows by one with every new frame.
    std::uint64_t FrameVersion() const { return frameVersion_; }

    const CameraDevice& Device() const { return device_; }

private:
    Result<std::unique_ptr<CameraFeed>> OpenFeed() const;

    CameraDevice device_;
    int requestedWidth_;
    int requestedHeight_;
    int requestedFrameRate_;
    std::unique_ptr<CameraFeed> feed_;
    bool didUpdateThisFrame_ = false;
    std::uint64_t frameVersion_ = 0;
};

}  // namespace engine
