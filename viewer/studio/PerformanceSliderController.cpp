/*
 * Turns a frame's duration into a load value from 0 to 1 and shows it. The band is worked out
 * every frame, but images and tooltip are touched only when the band's colour differs from the
 * last one applied.
 */
#include "viewer/studio/PerformanceSliderController.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"

namespace quorrix {

void PerformanceSliderController::OnCreate() { sceneObject().SetActive(false); }

void PerformanceSliderController::OnUpdate() { Show(engine::Time::unscaledDeltaTime()); }

void PerformanceSliderController::Show(double unscaledFrameTime) {
    // 1/60 second gives 0, 1/30 gives 0.5 (medium) and 1/15 gives 0.75 (low). Faster frames go
    // negative and are clamped to 0.
    value = std::clamp(static_cast<float>(1.0 / unscaledFrameTime / -60.0 + 1.0), 0.0f, 1.0f);
    const auto band = static_cast<double>(value);
    if (band < 0.33) {
        targetColor = highPerformanceColor;
        targetText = highPerformanceText;
    } else if (band < 0.66) {
        targetColor = mediumPerformanceColor;
        targetText = mediumPerformanceText;
    } else {
        targetColor = lowPerformanceColor;
        targetText = lowPerformanceText;
    }
    if (targetColor != previousTargetColor) {
        for (const engine::Ref<engine::UiImage>& item : itemsToColor)
            if (item) item->color = targetColor;
        if (labelPerformanceTooltipLabel) labelPerformanceTooltipLabel->text = targetText;
        previousTargetColor = targetColor;
    }
    if (performanceSlider) performanceSlider->SetValue(value);
}

}  // namespace quorrix
