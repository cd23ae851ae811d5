#pragma once

#include "engine/input/Input.h"
#include "engine/os/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObject.h"
#include "tests/support/EngineTest.h"

#include <string>

namespace ui_test {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

// An 800 x 600 screen with one overlay canvas and an event system, and the mouse as the pointer.
class UiTest : public testing_support::EngineTest {
protected:
    void SetUp() override;

    // A child of `parent` (the canvas when null) at `anchoredPosition` with `size`, anchored at the centre.
    engine::RectTransform& Element(const std::string& name, glm::vec2 anchoredPosition, glm::vec2 size,
                                   engine::RectTransform* parent = nullptr);
    // One frame with the mouse moved to `position` and the primary button held or not.
    static void PointerFrame(glm::vec2 position, bool down);
    static void Click(glm::vec2 position);
    static void Drag(glm::vec2 from, glm::vec2 to, int steps = 4);
    static void TypeFrame(const std::string& text, engine::KeyCode key = engine::KeyCode::None);

    engine::Canvas* canvas = nullptr;
    engine::EventSystem* eventSystem = nullptr;
};

}  // namespace ui_test
