#pragma once

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace quorrix {

// The frame-rate indicator: a slider at 1 - frames per second / 60 and a tooltip, coloured by the band the
// value falls in. It hides itself when created.
class PerformanceSliderController : public engine::Behaviour {
public:
    engine::Ref<engine::Slider> performanceSlider;
    float value = 0.0f;
    std::vector<engine::Ref<engine::UiImage>> itemsToColor;
    engine::Ref<engine::Text> labelPerformanceTooltipLabel;
    glm::vec4 highPerformanceColor{1.0f};
    glm::vec4 mediumPerformanceColor{1.0f};
    glm::vec4 lowPerformanceColor{1.0f};
    glm::vec4 targetColor{1.0f};
    glm::vec4 previousTargetColor{1.0f};
    std::string targetText;
    std::string highPerformanceText = "Performance looks good. Any problems?\n      <u>Tips to improve performance</u>";
    std::string mediumPerformanceText = "The visualizer isn't running that well. \n      <u>Tips to improve performance</u>";
    std::string lowPerformanceText = "The visualizer isn't running well. \n      <u>Tips to improve performance</u>";

    // One frame's step for a frame that took `unscaledFrameTime` seconds.
    void Show(double unscaledFrameTime);

protected:
    void OnCreate() override;
    void OnUpdate() override;
};

}  // namespace quorrix
