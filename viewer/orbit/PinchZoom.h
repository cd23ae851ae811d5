#pragma once

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/scene/Behaviour.h"

namespace quorrix {
class JumpAnimation;
}

namespace quorrix::Quorrix {

// Zooms the camera it sits on by its field of view: two fingers spreading fast enough zoom in, closing zoom
// out, and so do the wheel's notches (away from the user zooms in), by `speed` degrees a step within
// maxIn..maxOut.
class PinchZoom : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::Camera> bgCam;  // optional: copies the field of view
    float minPinchSpeed = 5.0f;
    float minDistance = 5.0f;
    int speed = 3;
    int maxOut = 40;
    int maxIn = 15;
    bool showGUI = true;

    float currentZoomLevel() const { return currentZoomLevel_; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void Pinch(engine::Camera& camera);
    void Zoom(engine::Camera& camera, int degrees);

    engine::Ref<JumpAnimation> jumpAnimation_;
    float currentZoomLevel_ = 0.0f;
};

}  // namespace quorrix::Quorrix
