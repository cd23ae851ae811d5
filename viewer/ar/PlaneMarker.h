#pragma once

#include "engine/core/Object.h"
#include "engine/render/RendererComponent.h"
#include "engine/scene/Behaviour.h"

namespace quorrix {

class PlaybackController;

// A detected plane's marker, shown only when the viewer is placing content as the marker comes up.
class PlaneMarker : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::RendererComponent> markerRenderer;

protected:
    void OnStart() override;

private:
    engine::Ref<PlaybackController> playbackController_;
};

}  // namespace quorrix
