#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"

namespace quorrix {

class PlaybackController;

// Drags the placed content across the detected surface with one finger, keeping its height. A drag starts on
// the content itself or on a plane, and never in the interface's bands along the bottom and top edges. The
// log says where a drag left the content.
class DragAlongSurface : public engine::Behaviour {
public:
    static constexpr float kEdgeBand = 200.0f;
    static constexpr float kGrabDistance = 100.0f;
    static constexpr float kDragDistance = 200.0f;

    // Scene data.
    engine::Ref<PlaybackController> playbackController;

    bool holding() const { return holding_; }

protected:
    void OnUpdate() override;

private:
    void Move();
    bool Grabbed() const;

    bool holding_ = false;
    bool movedSinceGrab_ = false;
};

}  // namespace quorrix
