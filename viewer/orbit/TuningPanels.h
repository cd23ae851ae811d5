#pragma once

namespace quorrix::Quorrix {

// The orbit rigs' tuning panels, drawn at the top left of the screen while their pivots ask for them.

// The pan pivot's limits, thresholds and speeds, and the "Sphere\nOrbit" button at the top right, which loads
// the sphere-orbit scene in place of the loaded ones.
void DrawPanTuningPanel(float& cameraTopLimit, float& cameraBottomLimit, float& thresholdTop, float& thresholdBottom,
                        float& moveSpeed, float& rotationSpeed);
// The zoom's step and its widest and narrowest fields of view.
void DrawZoomTuningPanel(int& speed, int& maxOut, int& maxIn);

}  // namespace quorrix::Quorrix
