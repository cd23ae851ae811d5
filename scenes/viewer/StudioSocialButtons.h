#pragma once

namespace engine {
class Transform;
}

namespace quorrix {

class PlaybackController;

// The heart that likes the scan, drawn filled once liked; it swells while pressed.
void BuildLikeButton(PlaybackController& controller, engine::Transform& row);

// The service's name at the top right, under the AR button: it opens the scan's page on the service's site.
void BuildWatermarkButton(PlaybackController& controller, engine::Transform& top);

}  // namespace quorrix
