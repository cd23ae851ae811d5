#include "engine/media/VideoFileCameraFeed.h"

namespace engine {

Result<std::unique_ptr<VideoFileCameraFeed>> VideoFileCameraFeed::Open(const std::string& path) {
    std::unique_ptr<VideoFileCameraFeed> feed(new VideoFileCameraFeed());
    VideoPlayer& player = feed->player_;
    std::string error;
    const int handler =
        player.errorReceived.Subscribe([&error](VideoPlayer&, const std::string& message) { error = message; });
    player.SetUrl(path);
    player.SetLooping(true);
    player.Play();
    player.errorReceived.Unsubscribe(handler);
    if (!error.empty()) return Fail(error);
    return feed;
}

bool VideoFileCameraFeed::Update(double deltaSeconds) {
    player_.Update(deltaSeconds);
    if (player_.FrameVersion() == seenVersion_) return false;
    seenVersion_ = player_.FrameVersion();
    return true;
}

}  // namespace engine
