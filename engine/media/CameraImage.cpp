#include "engine/media/CameraImage.h"

#include "engine/core/Log.h"
#include "engine/media/PatternCameraFeed.h"
#include "engine/media/V4l2CameraFeed.h"
#include "engine/media/VideoFileCameraFeed.h"

namespace engine {

CameraImage::CameraImage(CameraDevice device, int requestedWidth, int requestedHeight, int requestedFrameRate)
    : device_(std::move(device)),
      requestedWidth_(requestedWidth),
      requestedHeight_(requestedHeight),
      requestedFrameRate_(requestedFrameRate) {}

CameraImage::~CameraImage() = default;

void CameraImage::Play() {
    if (feed_) return;
    error_.clear();
    std::unique_ptr<CameraFeed> feed;
    switch (device_.kind) {
        case CameraKind::V4l2:
            feed = std::make_unique<V4l2CameraFeed>(device_.path, requestedWidth_, requestedHeight_,
                                                    requestedFrameRate_, error_);
            break;
        case CameraKind::Pattern:
            feed = std::make_unique<PatternCameraFeed>(requestedWidth_, requestedHeight_, requestedFrameRate_);
            break;
        case CameraKind::VideoFile:
            feed = std::make_unique<VideoFileCameraFeed>(device_.path, error_);
            break;
    }
    if (!error_.empty()) {
        Log::Error("camera " + device_.name + ": " + error_);
        return;
    }
    feed_ = std::move(feed);
}

void CameraImage::Stop() {
    feed_.reset();
    didUpdateThisFrame_ = false;
}

void CameraImage::Update(double deltaSeconds) {
    didUpdateThisFrame_ = feed_ && feed_->Update(deltaSeconds);
    if (didUpdateThisFrame_) ++frameVersion_;
}

const std::vector<std::uint8_t>& CameraImage::Pixels() const {
    static const std::vector<std::uint8_t> none;
    return feed_ ? feed_->Pixels() : none;
}

}  // namespace engine
