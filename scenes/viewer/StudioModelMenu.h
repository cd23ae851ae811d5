#pragma once

namespace engine {
class Transform;
}  // namespace engine

namespace quorrix {

class PlaybackController;

// The studio's model menu on `ui`: the button that opens it, and the panel with one option per model package,
// one picker button per catalogue entry and the chosen entry's credits, sized by the controller for the
// screen's width.
void BuildStudioModelMenu(PlaybackController& controller, engine::Transform& ui);

}  // namespace quorrix
