/*
 * Runs the feed of one camera. Play() opens the feed that fits the device kind, Update() moves it
 * on and counts new frames, and Stop() or a failed update drops it. Holding a feed is itself the
 * playing state, so no separate flag has to be kept in step with it.
 */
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

Status CameraImage::Play() {
    // Playing again while a feed is open keeps that feed.
    if (feed_) return {};
    Result<std::unique_ptr<CameraFeed>> feed = OpenFeed();
    if (!feed) {
        Log::Error("camera " + device_.name + ": " + feed.error());
        return Fail(feed.error());
    }
    feed_ = std::move(*feed);
    return {};
}

Result<std::unique_ptr<CameraFeed>> CameraImage::OpenFeed() const {
    switch (device_.kind) {
        case CameraKind::V4l2:
            return V4l2CameraFeed::Open(device_.path, requestedWidth_, requestedHeight_, requestedFrameRate_);
        case CameraKind::Pattern:
            return std::unique_ptr<CameraFeed>(
                std::make_unique<PatternCameraFeed>(requestedWidth_, requestedHeight_, requestedFrameRate_));
        case CameraKind::VideoFile:
            return VideoFileCameraFeed::Open(device_.path);
    }
    return Fail("unknown camera kind");
}

void CameraImage::Stop() {
    // The frame version is left alone, so it goes on growing across Stop() and Play().
    feed_.reset();
    didUpdateThisFrame_ = false;
}

Status CameraImage::Update(double deltaSeconds) {
    // Cleared first, so the early returns below report no new frame.
    didUpdateThisFrame_ = false;
    if (!feed_) return {};
    const Result<bool> arrived = feed_->Update(deltaSeconds);
    if (!arrived) {
        Log::Error("camera " + device_.name + " stopped: " + arrived.error());
        feed_.reset();
        return Fail(arrived.error());
    }
    didUpdateThisFrame_ = *arrived;
    if (didUpdateThisFrame_) ++frameVersion_;
    return {};
}

const std::vector<std::uint8_t>& CameraImage::Pixels() const {
    // Static because the method returns a reference, which must outlive the call.
    static const std::vector<std::uint8_t> none;
    return feed_ ? feed_->Pixels() : none;
}

}  // namespace engine
