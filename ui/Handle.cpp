/*
 * Finds the rectangle at the first enable if none is set, then starts a routine that zeroes its
 * anchored position.
 */
#include "ui/Handle.h"

#include "engine/scene/SceneObject.h"

namespace quorrix {

void Handle::OnEnable() {
    if (!rectTransform) rectTransform = sceneObject().GetComponent<engine::RectTransform>();
    StartRoutine(CenterNextFrame());
}

engine::Routine Handle::CenterNextFrame() {
    co_await engine::NextFrame{};
    if (rectTransform) rectTransform->anchoredPosition = {0.0f, 0.0f};
}

}  // namespace quorrix
