/*
 * Drives UI transition components on a test canvas by stepping frames by hand, mostly 0.02 s each,
 * and compares positions, opacity and callback counts with worked-out values. The slider tests
 * share one helper that builds a panel at (10, 20); the other tests put together their own
 * objects. The expected numbers rest on a canvas of 800 x 600 units, so a change of canvas size
 * breaks them. Checks placed right after a call, with no frames between, test what that call does
 * at once.
 */
#include "overlays/CanvasGroupFade.h"
#include "overlays/CanvasGroupSlider.h"
#include "overlays/SlidingUI.h"
#include "overlays/Tooltip.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/support/PanelTestCanvas.h"

using namespace engine;
using namespace quorrix;
using testing_support::StepFrames;

namespace {

class PanelTransitionTest : public core_test::PanelTestCanvas {
protected:
    // Direction, fade and curve are set while the ConstructionScope is still open; it closes on
    // return. The linear curve makes progress proportional to time, which lets the tests estimate
    // positions part-way through a slide.
    CanvasGroupSlider* MakeSlider(CanvasGroupSlider::Direction direction, bool fade, float alpha) {
        ConstructionScope scope;
        RectTransform& rt = Element("Panel", {10, 20}, {200, 100});
        rt.sceneObject().AddComponent<CanvasGroup>()->alpha = alpha;
        CanvasGroupSlider* slider = rt.sceneObject().AddComponent<CanvasGroupSlider>();
        slider->slideDirection = direction;
        slider->fade = fade;
        slider->slideCurve = AnimationCurve::Linear(0, 0, 1, 1);
        return slider;
    }
};

TEST_F(PanelTransitionTest, SlidingPanelEndsAtItsTargetAndCallsBackOnce) {
    CanvasGroupSlider* slider = MakeSlider(CanvasGroupSlider::Direction::Down, true, 1.0f);
    RectTransform* rt = slider->GetComponent<RectTransform>();
    CanvasGroup* group = slider->GetComponent<CanvasGroup>();
    EXPECT_TRUE(slider->IsActive());
    int done = 0;
    slider->TransitionToInactive([&] { ++done; });
    // On the linear curve this is about 48% of the way, some 288 of 600 units, so y is near -268.
    // The checks below accept anything strictly between the two ends.
    StepFrames(6, 0.02);  // 0.12 s of 0.25
    EXPECT_GT(rt->anchoredPosition.y, 20.0f - 600.0f);
    EXPECT_LT(rt->anchoredPosition.y, 20.0f);
    EXPECT_EQ(done, 0);
    StepFrames(20, 0.02);
    EXPECT_EQ(rt->anchoredPosition, glm::vec2(10, 20 - 600));  // one canvas height down
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(slider->IsActive());

    // The same counter goes on from 1, so 2 at the end also shows that the first callback did not
    // run again.
    slider->TransitionToActive([&] { ++done; });
    StepFrames(20, 0.02);
    EXPECT_EQ(rt->anchoredPosition, glm::vec2(10, 20));
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(done, 2);
}

TEST_F(PanelTransitionTest, DirectionsMoveByOneCanvasSideAndFadeOffKeepsOpacity) {
    struct Case {
        CanvasGroupSlider::Direction direction;
        // The start (10, 20) shifted by one canvas side: 800 across or 600 up or down, so Left
        // gives 10 - 800 = -790.
        glm::vec2 inactive;
    };
    const Case cases[] = {{CanvasGroupSlider::Direction::Up, {10, 620}},
                          {CanvasGroupSlider::Direction::Down, {10, -580}},
                          {CanvasGroupSlider::Direction::Left, {-790, 20}},
                          {CanvasGroupSlider::Direction::Right, {810, 20}}};
    for (const Case& c : cases) {
        CanvasGroupSlider* slider = MakeSlider(c.direction, false, 1.0f);
        // No frames are stepped before the checks, so the move has to be immediate.
        slider->SetInactiveState();
        EXPECT_EQ(slider->GetComponent<RectTransform>()->anchoredPosition, c.inactive);
        EXPECT_EQ(slider->GetComponent<CanvasGroup>()->alpha, 1.0f);
        SceneObject::Destroy(slider->sceneObject());
    }
}

TEST_F(PanelTransitionTest, HiddenPanelIgnoresTransitionToInactive) {
    CanvasGroupSlider* slider = MakeSlider(CanvasGroupSlider::Direction::Down, true, 1.0f);
    SceneObject* holder = SceneObject::Create("Holder", &canvas->transform());
    slider->transform().SetParent(&holder->transform(), false);
    // Only the parent is switched off. IsActive() below still returns true, so it reports the
    // slider's own state and not whether the object is active in the scene.
    holder->SetActive(false);
    int done = 0;
    slider->TransitionToInactive([&] { ++done; });
    // 0.6 s outlasts the 0.25 s slide, so a callback that was merely late would be counted too.
    StepFrames(30, 0.02);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(slider->IsActive());
    EXPECT_EQ(slider->GetComponent<RectTransform>()->anchoredPosition, glm::vec2(10, 20));
}

TEST_F(PanelTransitionTest, TransitionToActiveDuringASlideOutRestartsFromTheInactivePlace) {
    CanvasGroupSlider* slider = MakeSlider(CanvasGroupSlider::Direction::Down, true, 1.0f);
    RectTransform* rt = slider->GetComponent<RectTransform>();
    int outs = 0;
    slider->TransitionToInactive([&] { ++outs; });
    // After 0.1 s of 0.25 the panel is about 40% down, near y = -220. One 0.02 s step up from -580
    // gives about -532, so the -500 limit below tells a restart from a slide that turns round
    // where it is.
    StepFrames(5, 0.02);
    slider->TransitionToActive();
    // It jumped to the inactive place and took the frame's first step from there.
    EXPECT_LT(rt->anchoredPosition.y, -500.0f);
    StepFrames(20, 0.02);
    EXPECT_EQ(rt->anchoredPosition, glm::vec2(10, 20));
    // The interrupted slide's callback is dropped, even after enough frames for it to have
    // finished.
    EXPECT_EQ(outs, 0);
}

TEST_F(PanelTransitionTest, CrossFadeHandsOverAndHidesTheFadedGroup) {
    RectTransform& a = Element("A", {0, 0}, {10, 10});
    RectTransform& b = Element("B", {0, 0}, {10, 10});
    CanvasGroupFade* fadeA = a.sceneObject().AddComponent<CanvasGroupFade>();
    fadeA->group = a.sceneObject().AddComponent<CanvasGroup>();
    CanvasGroupFade* fadeB = b.sceneObject().AddComponent<CanvasGroupFade>();
    fadeB->group = b.sceneObject().AddComponent<CanvasGroup>();
    // B starts inactive, so the later check that it is active proves the transition switched it
    // on.
    b.sceneObject().SetActive(false);
    fadeA->Transition(fadeB);
    StepFrames(30, 0.02);
    EXPECT_FALSE(fadeA->group->interactable);
    StepFrames(25, 0.02);  // 1.1 s: A is out, B has begun
    EXPECT_FALSE(a.sceneObject().activeSelf());
    EXPECT_TRUE(b.sceneObject().activeSelf());
    StepFrames(60, 0.02);
    EXPECT_EQ(fadeB->group->alpha, 1.0f);
    EXPECT_TRUE(fadeB->group->interactable);
}

TEST_F(PanelTransitionTest, SlidingUiShowOnAVisiblePanelDoesNothingAndHideLeavesTheScreen) {
    RectTransform& rt = Element("Menu", {0, 0}, {200, 100});
    SlidingUI* sliding = rt.sceneObject().AddComponent<SlidingUI>();
    sliding->slideToScreenEdge = SlidingUI::Direction::Up;
    StepFrames(1);
    EXPECT_TRUE(sliding->GetVisible());
    sliding->Show();
    // Counts every running tween, so the test relies on nothing else being animated at this point.
    EXPECT_EQ(Tweener::Count(), 0);
    sliding->Hide();
    StepFrames(30, 0.02);
    // Its lower edge ends 0.6 canvas heights above the canvas centre: 10% of the height above the top.
    EXPECT_NEAR(rt.anchoredPosition.y, 600 * 0.6f + 50, 1e-3f);
    EXPECT_NEAR(sliding->offScreenPos.y, 410.0f, 1e-3f);
}

TEST_F(PanelTransitionTest, TooltipShowsDuringTheFirstVisits) {
    struct Case {
        int visits;
        bool shown;
    };
    // The limit set below is 3 and is inclusive: a stored count of 3 still shows the tip, 4 does
    // not.
    for (const Case c : {Case{0, true}, Case{3, true}, Case{4, false}}) {
        UseDataFolder("tooltip");
        // Stored before the tooltip exists, so the count is in place whenever the component reads
        // it.
        Preferences::SetInt("statTimesBeenToVisualizer", c.visits);
        SceneObject* tip = SceneObject::Create("Tip");
        Tooltip* tooltip;
        {
            // The inner block closes the scope before the first frame is stepped, with both fields
            // already set.
            ConstructionScope scope;
            tooltip = SceneObject::Create("Owner")->AddComponent<Tooltip>();
            tooltip->tooltipGO = tip;
            tooltip->showOnStartFirstXTimesInVisualizer = 3;
        }
        StepFrames(1);
        EXPECT_EQ(tip->activeSelf(), c.shown) << c.visits;
        SceneObject::Destroy(tip);
        SceneObject::Destroy(tooltip->sceneObject());
        StepFrames(1);
    }
}

}  // namespace
