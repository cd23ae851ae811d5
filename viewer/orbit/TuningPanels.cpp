/*
 * Lays out the tuning rows 25 pixels apart, the zoom's rows continuing below the pan's so that
 * both panels fit on screen together. The caller's variables are passed by reference and take the
 * sliders' values directly.
 */
#include "viewer/orbit/TuningPanels.h"

#include "common/ViewerSceneNames.h"
#include "engine/os/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/ImmediateGui.h"
#include "viewer/orbit/TuningRow.h"

namespace quorrix::Quorrix {

void DrawPanTuningPanel(float& cameraTopLimit, float& cameraBottomLimit, float& thresholdTop, float& thresholdBottom,
                        float& moveSpeed, float& rotationSpeed) {
    TuningRow(25.0f, "Camera Top Limit", cameraTopLimit, 50.0f, 150.0f, 2);
    TuningRow(50.0f, "Camera Bot Limit", cameraBottomLimit, 0.0f, -100.0f, 2);
    TuningRow(75.0f, "Top Rotation Threshold", thresholdTop, 25.0f, 75.0f, 2);
    TuningRow(100.0f, "Bot Rotation Threshold", thresholdBottom, -25.0f, 25.0f, 2);
    TuningRow(125.0f, "Camera Movement Speed", moveSpeed, 0.0f, 2.0f, 2);
    TuningRow(150.0f, "Camera Rotation Speed", rotationSpeed, 0.0f, 2.0f, 2);
    // The button is placed from the right edge: starting 100 pixels in and 75 wide, it leaves a 25
    // pixel margin at any screen width.
    const float right = static_cast<float>(engine::Screen::width());
    if (engine::ImmediateGui::Button({right - 100.0f, 25.0f, 75.0f, 50.0f}, "Sphere\nOrbit"))
        engine::SceneManager::LoadScene(sphereOrbitSceneName);
}

void DrawZoomTuningPanel(int& speed, int& maxOut, int& maxIn) {
    TuningRow(175.0f, "Zoom Speed", speed, 1, 5);
    // The minimum zoom is the widest view, hence maxOut. Its range of 40 to 60 lies wholly above
    // the 15 to 30 of maxIn, which keeps the zoom's limits in order.
    TuningRow(200.0f, "Camera Minimum Zoom", maxOut, 40, 60);
    TuningRow(225.0f, "Camera Maximum Zoom", maxIn, 15, 30);
}

}  // namespace quorrix::Quorrix
