/*
 * Screen tests for touch handling: one compares a height with the screen's, the other asks the
 * input and event systems.
 */
#include "viewer/ar/ScreenBands.h"

#include "engine/input/Input.h"
#include "engine/os/Screen.h"
#include "engine/ui/EventSystem.h"

namespace quorrix {

bool ClearOfEdgeBands(glm::vec2 position, float band) {
    // Both limits count as clear: height 1000 and band 200 pass y from 200 to 800.
    return position.y >= band && position.y <= static_cast<float>(engine::Screen::height()) - band;
}

bool InterfaceHasPointer() {
    const engine::EventSystem* events = engine::EventSystem::current();
    return engine::Input::IsPointerOverUI() || (events && events->currentSelectedGameObject());
}

}  // namespace quorrix
