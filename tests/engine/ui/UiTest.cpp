/*
 * Builds the scene that the UI tests share and feeds it scripted input. SetUp makes the canvas,
 * which Element uses as the default parent. The pointer and key helpers begin an input frame, feed
 * events and then run the frame loop once for 1/60 second, in that order, so that the loop sees
 * the events as new.
 */
#include "tests/engine/ui/UiTest.h"

#include "engine/runtime/FrameLoop.h"

using namespace engine;

namespace ui_test {

void UiTest::SetUp() {
    EngineTest::SetUp();
    Screen::SetSize(kScreenWidth, kScreenHeight);
    SceneObject* root = SceneObject::Create("Canvas");
    root->AddComponent<RectTransform>();
    canvas = root->AddComponent<Canvas>();
    eventSystem = SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
}

RectTransform& UiTest::Element(const std::string& name, glm::vec2 anchoredPosition, glm::vec2 size,
                               RectTransform* parent) {
    // Without a parent the canvas is used, so SetUp must have run before.
    RectTransform& rt = NewUiObject(name, parent ? &parent->transform() : &canvas->transform());
    rt.anchoredPosition = anchoredPosition;
    rt.sizeDelta = size;
    return rt;
}

void UiTest::PointerFrame(glm::vec2 position, bool down) {
    Input::BeginFrame(1.0f / 60.0f);
    Input::FeedMouseMove(position);
    // A button event is fed only when the state changes, so holding it over several frames gives a
    // single press.
    if (down != Input::GetMouseButton(0)) Input::FeedMouseButton(0, down);
    FrameLoop::RunFrame(1.0 / 60.0);
}

void UiTest::Click(glm::vec2 position) {
    // Press and release fall in separate frames, so the UI sees the button go down before it comes
    // up.
    PointerFrame(position, true);
    PointerFrame(position, false);
}

void UiTest::Drag(glm::vec2 from, glm::vec2 to, int steps) {
    PointerFrame(from, true);
    // With 4 steps from x = 0 to 100 the pointer goes to 25, 50, 75 and 100 while held, and is
    // then released at 100.
    for (int i = 1; i <= steps; ++i)
        PointerFrame(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)), true);
    PointerFrame(to, false);
}

void UiTest::TypeFrame(const std::string& text, KeyCode key) {
    Input::BeginFrame(1.0f / 60.0f);
    if (!text.empty()) Input::FeedText(text);
    if (key != KeyCode::None) Input::FeedKey(key, true);
    FrameLoop::RunFrame(1.0 / 60.0);
    if (key != KeyCode::None) {
        // The release belongs to a new input frame, so the key is not left down for the next call.
        Input::BeginFrame(1.0f / 60.0f);
        Input::FeedKey(key, false);
    }
}

}  // namespace ui_test
