/*
 * Checks which object receives pointer events. Cases place a button or a recording area at the
 * canvas centre, optionally cover it with a full-screen group, and feed pointer frames. They then
 * count clicks or compare the order of the events recorded. A hit needs a graphic that takes
 * raycasts, and groups above or on the target decide whether the hit passes through, is swallowed
 * or is ignored.
 */
#include "engine/input/Input.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "tests/engine/ui/UiTest.h"

using namespace engine;

namespace {

// Logs the handlers it receives in order. Drag moves are summed rather than logged, so the
// expected list doesn't depend on how many frames a drag is split into.
class Recorder final : public Behaviour, public IPointerEnterHandler, public IPointerExitHandler,
                       public IBeginDragHandler, public IDragHandler, public IEndDragHandler, public IScrollHandler {
public:
    std::vector<std::string> events;
    glm::vec2 dragged{0.0f};
    void OnPointerEnter(PointerEventData&) override { events.push_back("enter"); }
    void OnPointerExit(PointerEventData&) override { events.push_back("exit"); }
    void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(PointerEventData& e) override { dragged += e.delta; }
    void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
    void OnScroll(PointerEventData& e) override { events.push_back("scroll " + std::to_string(e.scrollDelta.y)); }
};

class EventSystemTest : public ui_test::UiTest {
protected:
    // The image gives the button an area to hit, x 350..450 and y 275..325. The counter is held by
    // reference and must outlive the clicks.
    Button* MakeButton(int& clicks) {
        RectTransform& rt = Element("Button", {0, 0}, {100, 50});
        rt.sceneObject().AddComponent<UiImage>();
        Button* button = rt.sceneObject().AddComponent<Button>();
        button->onClick.Subscribe([&clicks] { ++clicks; });
        return button;
    }
    // A full-screen image over everything, in a group.
    CanvasGroup* Overlay(float alpha, bool blocks) {
        RectTransform& rt = Element("Overlay", {0, 0}, {0, 0});
        rt.Stretch();
        rt.sceneObject().AddComponent<UiImage>();
        CanvasGroup* group = rt.sceneObject().AddComponent<CanvasGroup>();
        group->alpha = alpha;
        group->blocksRaycasts = blocks;
        return group;
    }
};

TEST_F(EventSystemTest, ClickReachesButtonUnderAGroupThatBlocksNothing) {
    int clicks = 0;
    MakeButton(clicks);
    Overlay(1.0f, false);
    Click({400, 300});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, InvisibleBlockingGroupStopsTheClick) {
    int clicks = 0;
    MakeButton(clicks);
    Overlay(0.0f, true);
    // Alpha plays no part in hit testing: the overlay draws nothing visible, yet blocksRaycasts
    // makes it take the click.
    Click({400, 300});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(Input::IsPointerOverUI({10, 10}));
}

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameButtonAndInteraction) {
    int clicks = 0;
    Button* button = MakeButton(clicks);
    PointerFrame({400, 300}, true);
    // The release is outside the button, so the press alone doesn't count as a click.
    PointerFrame({700, 100}, false);  // released elsewhere
    EXPECT_EQ(clicks, 0);
    CanvasGroup* group = button->sceneObject().AddComponent<CanvasGroup>();
    // A group on the button's own object is enough to disable it, and turning interactable back on
    // restores clicks without rebuilding anything.
    group->interactable = false;
    Click({400, 300});
    EXPECT_EQ(clicks, 0);
    group->interactable = true;
    Click({400, 300});
    EXPECT_EQ(clicks, 1);
    Click({10, 10});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(Input::IsPointerOverUI({10, 10}));
    EXPECT_TRUE(Input::IsPointerOverUI({400, 300}));
}

TEST_F(EventSystemTest, DragEnterExitAndScrollReachTheirHandlers) {
    RectTransform& rt = Element("Area", {0, 0}, {200, 200});
    rt.sceneObject().AddComponent<UiImage>();
    Recorder* recorder = rt.sceneObject().AddComponent<Recorder>();
    // Hovering first puts "enter" at the head of the list, before the drag begins. The drag stays
    // inside the area, x 300..500, so no exit comes between.
    PointerFrame({390, 300}, false);
    Drag({400, 300}, {440, 300});
    Input::BeginFrame(1.0f / 60.0f);
    // Fed between BeginFrame and RunFrame so that it belongs to the frame being run. The pointer
    // is still over the area after the drag.
    Input::FeedScroll(1.0f);
    FrameLoop::RunFrame(1.0 / 60.0);
    PointerFrame({10, 10}, false);
    // std::to_string prints a float with six decimals, hence "1.000000".
    const std::vector<std::string> expected = {"enter", "begin", "end", "scroll 1.000000", "exit"};
    EXPECT_EQ(recorder->events, expected);
    EXPECT_FLOAT_EQ(recorder->dragged.x, 40.0f);
}

}  // namespace
