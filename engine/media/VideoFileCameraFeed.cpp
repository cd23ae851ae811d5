/*
 * Wraps a looping VideoPlayer as a camera: Open starts playback, Update checks the file on disk,
 * advances the player and reports whether a new frame is ready.
 */
#include "engine/media/VideoFileCameraFeed.h"

#include <filesystem>
#include <system_error>

namespace engine {

Result<std::unique_ptr<VideoFileCameraFeed>> VideoFileCameraFeed::Open(const std::string& path) {
    std::unique_ptr<VideoFileCameraFeed> feed(new VideoFileCameraFeed());
    feed->path_ = path;
    VideoPlayer& player = feed->player_;
    // Subscribed before SetUrl and Play, so a failure raised inside them already reaches error_
    // for the check below.
    player.errorReceived.Subscribe(
        [raw = feed.get()](VideoPlayer&, const std::string& message) { raw->error_ = message; });
    player.SetUrl(path);
    player.SetLooping(true);
    player.Play();
    if (!feed->error_.empty()) return Fail(feed->error_);
    std::error_code unread;
    feed->size_ = std::filesystem::file_size(path, unread);
    return feed;
}

Result<bool> VideoFileCameraFeed::Update(double deltaSeconds) {
    std::error_code missing;
    const std::uintmax_t size = std::filesystem::file_size(path_, missing);
    if (missing) return Fail("its video file is gone");
    if (size < size_) return Fail("its video file was cut short");
    player_.Update(deltaSeconds);
    if (!error_.empty()) return Fail(error_);
    // False means no new frame, not a failure; Pixels still holds the one seen before.
    if (player_.FrameVersion() == seenVersion_) return false;
    seenVersion_ = player_.FrameVersion();
    return true;
}

}  // namespace engine
