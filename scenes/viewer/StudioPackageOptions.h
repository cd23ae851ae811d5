#pragma once

namespace engine {
class RectTransform;
}  // namespace engine

namespace quorrix {

class PlaybackController;

// The model packages in the studio's model menu: one option per package of the packages folder, shown by its
// thumbnail after the catalogue's buttons in `content`; choosing one puts the package's character on show.
void BuildStudioPackageOptions(PlaybackController& controller, engine::RectTransform& content);

}  // namespace quorrix
