#pragma once

#include "engine/core/Object.h"

namespace engine {
class Toggle;
}

namespace quorrix {

class CanvasGroupSlider;

// One page of the navigation: its panel transition and its tab in the bottom bar.
struct ScreenPage {
    engine::Ref<CanvasGroupSlider> slider;
    engine::Ref<engine::Toggle> toggle;
};

}  // namespace quorrix
