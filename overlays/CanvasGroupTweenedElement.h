#pragma once

#include "engine/core/Object.h"

namespace engine {
class CanvasGroup;
}

namespace quorrix {

// A group that the studio's interface fade tweens, with the id of the tween last started on it (-1: none).
struct CanvasGroupTweenedElement {
    engine::Ref<engine::CanvasGroup> canvasGroup;
    int tweenId = 1;
};

}  // namespace quorrix
