/*
 * Reads the viewer's placing flag once, at the start, and switches the marker's renderer by it;
 * without a viewer or renderer nothing changes.
 */
#include "viewer/ar/PlaneMarker.h"

#include "viewer/studio/PlaybackController.h"

namespace quorrix {

void PlaneMarker::OnStart() {
    playbackController_ = PlaybackController::instance();
    const PlaybackController* viewer = playbackController_.get();
    if (engine::RendererComponent* marker = markerRenderer.get(); viewer && marker)
        marker->SetEnabled(viewer->isInPlacingMode);
}

}  // namespace quorrix
