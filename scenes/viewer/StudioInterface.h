#pragma once

namespace engine {
class SceneObject;
class VideoPlayerComponent;
}  // namespace engine

namespace quorrix {

class PlaybackController;

// The viewer's own interface, laid out for the window: the back and AR buttons, the bottom panel with the
// play button, time label, scrub slider and camera mode, the camera buttons, the frame-rate indicator and
// the cover of the first frames; handed to the controller and wired to the transport that it also builds.
void BuildStudioInterface(PlaybackController& controller, engine::SceneObject& mainCamera,
                          engine::VideoPlayerComponent& video);

}  // namespace quorrix
