/*
 * Both directions share TweenTo, which records the wanted scale and animates the target towards
 * it.
 */
#include "ui/ScaleUpOnHover.h"

#include "engine/tween/Tweener.h"

namespace quorrix {

void ScaleUpOnHover::ScaleUp() { TweenTo(scaledUpScale); }

void ScaleUpOnHover::ScaleDown() { TweenTo(defaultScale); }

void ScaleUpOnHover::TweenTo(float scale) {
    targetScale = scale;
    if (!targetGO) return;
    // Ends the running tween first, so that two do not pull at the same scale.
    engine::Tweener::Kill(*targetGO);
    engine::Tweener::Scale(targetGO->transform(), glm::vec3(targetScale), kDuration).SetEase(engine::Ease::OutBack);
}

}  // namespace quorrix
