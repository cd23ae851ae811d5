#include "engine/media/VideoFileCameraFeed.h"

namespace engine {

VideoFileCameraFeed::VideoFileCameraFeed(const std::string& path, std::string& error) {
    const int handler =
        player_.errorReceived.Subscribe([&error](VideoPlayer&, const std::string& message) { error = message; });
    player_.SetUrl(path);
    player_.SetLooping(true);
    player_.Play();
    player_.errorReceived.Unsubscribe(handler);
}

bool VideoFileCameraFeed::Update(double deltaSeconds) {
    player_.Update(deltaSeconds);
    if (player_.FrameVersion() == seenVersion_) return false;
    seenVersion_ = player_.FrameVersion();
    return true;
}

}  // namespace engine
