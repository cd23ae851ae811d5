/*
 * Recomputes the canvas's scale factor, skipping frames where the size is unchanged.
 */
#include "screen/CanvasScalerMobile.h"

#include <algorithm>

#include "engine/os/Screen.h"

namespace quorrix {

void CanvasScalerMobile::OnResolutionChange() {
    const glm::vec2 screen{static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
    if (screen == resolution) return;
    // A 1080 by 1920 screen gets 0.004 * 1080 = 4.32, upright or turned.
    if (canvasScaler) canvasScaler->scaleFactor = kScalePerPixel * std::min(screen.x, screen.y);
    resolution = screen;
}

}  // namespace quorrix
