#pragma once

#include "engine/render/Camera.h"
#include "engine/scene/Behaviour.h"

namespace quorrix::VisualiationTool {

// Zooms the camera beside it by its field of view: two fingers spreading fast enough zoom in, closing zoom
// out, and so do the mouse wheel's notches (away from the user zooms in), within maxIn..maxOut degrees.
class PinchZoom : public engine::Behaviour {
public:
    // Scene data.
    float minPinchSpeed = 5.0f;
    float minDistance = 5.0f;
    int speed = 3;
    int maxOut = 40;
    int maxIn = 15;
    bool showGUI = true;

protected:
    void OnUpdate() override;

private:
    void Zoom(engine::Camera& camera, float degrees) const;
};

}  // namespace quorrix::VisualiationTool
