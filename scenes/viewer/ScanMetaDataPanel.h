#pragma once

namespace engine {
class Transform;
}

namespace quorrix {

class PlaybackController;

// The scan's settings panel at the top right and the button that opens it: the metadata, the title and
// description editors, the two privacy switches, FBX download and delete, and the share view beside it;
// handed to the controller.
void BuildScanMetaDataPanel(PlaybackController& controller, engine::Transform& ui);

}  // namespace quorrix
