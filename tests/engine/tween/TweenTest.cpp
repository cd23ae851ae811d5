/*
 * Checks tweens, ease functions and animation curves. The tween cases start a tween on a
 * component, chain its handlers, then step frames by hand, so expected values follow from step
 * count times step length and not from real time. They cover delays, completion, killing,
 * destroyed targets, and handlers that kill tweens while one is being stepped. The ease and curve
 * cases only evaluate functions of time, so they do without the engine fixture.
 */
#include "engine/scene/SceneObject.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineTest.h"

#include <cmath>

using namespace engine;
using testing_support::StepFrames;

namespace {

class TweenTest : public testing_support::EngineTest {};

TEST_F(TweenTest, FadeReachesItsAlphaAtItsDurationAndCallsBackOnce) {
    CanvasGroup* group = SceneObject::Create("Panel")->AddComponent<CanvasGroup>();
    group->alpha = 1.0f;
    int completions = 0;
    Tweener::Alpha(*group, 0.0f, 0.5f).SetOnComplete([&] { ++completions; });
    StepFrames(15, 0.02);  // 0.3 s
    // No ease is set and the fade is linear: 0.3 s of 0.5 s is 60 percent of the way from 1 to 0,
    // leaving 0.4.
    EXPECT_NEAR(group->alpha, 0.4f, 1e-4f);
    EXPECT_EQ(completions, 0);
    StepFrames(10, 0.02);  // 0.5 s
    // Compared exactly, so the last step has to land on the end value and not merely close to it.
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(completions, 1);
    StepFrames(10, 0.02);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(Tweener::IsTweening(*group));
}

TEST_F(TweenTest, DelayedAnchoredMoveStartsFromWhereItIsWhenTheDelayEnds) {
    SceneObject* object = SceneObject::Create("Bar");
    RectTransform* rt = object->AddComponent<RectTransform>();
    int updates = 0;
    Tweener::AnchoredMove(*rt, {0, 100}, 0.2f).SetDelay(0.1f).SetEase(Ease::InOutCubic).SetOnUpdate([&] { ++updates; });
    StepFrames(3, 0.02);
    rt->anchoredPosition = {0, 50};  // moved by someone else before the tween starts
    StepFrames(2, 0.02);             // delay over
    StepFrames(5, 0.02);             // half way through
    // The start is read when the delay ends, at y = 50. Half way, InOutCubic gives 0.5, so y is 50
    // + 50 * 0.5 = 75; a start of 0 would give 50.
    EXPECT_NEAR(rt->anchoredPosition.y, 75.0f, 1e-3f);
    StepFrames(5, 0.02);
    EXPECT_EQ(rt->anchoredPosition, glm::vec2(0, 100));
    EXPECT_EQ(updates, 10);  // one per step after the delay, the last one included
}

TEST_F(TweenTest, KillByTargetOrIdStopsWithoutCompleting) {
    SceneObject* object = SceneObject::Create("Target");
    Transform& t = object->transform();
    int completions = 0;
    const int moveId = Tweener::MoveLocal(t, {10, 0, 0}, 1.0f).SetOnComplete([&] { ++completions; }).id();
    Tweener::Scale(t, {2, 2, 2}, 1.0f).SetOnComplete([&] { ++completions; });
    // The delay is given no target, so killing the object's tweens doesn't cover it and it is
    // killed by its id.
    const int delayId = Tweener::Delay(0.8f, [&] { ++completions; }).id();
    StepFrames(5, 0.1);
    EXPECT_TRUE(Tweener::IsTweening(moveId));
    Tweener::Kill(*object);  // every tween on the object's components
    Tweener::Kill(delayId);
    const glm::vec3 where = t.localPosition();
    // This brings the total to 1.5 s, past the end of all three tweens, so a survivor would have
    // moved t or counted a completion.
    StepFrames(10, 0.1);
    EXPECT_EQ(t.localPosition(), where);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tweener::Count(), 0);
}

TEST_F(TweenTest, ATweenOnADestroyedTargetEndsSilently) {
    SceneObject* object = SceneObject::Create("Gone");
    CanvasGroup* group = object->AddComponent<CanvasGroup>();
    int completions = 0;
    Tweener::Alpha(*group, 0.0f, 0.1f).SetOnComplete([&] { ++completions; });
    SceneObject::Destroy(object);
    // Half a second is well past the 0.1 s fade, so a tween that outlived its target would have
    // completed by now.
    StepFrames(10, 0.05);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tweener::Count(), 0);
}

TEST_F(TweenTest, AStepMayKillItsOwnTweenOrReplaceTheTargetsTweens) {
    int selfSteps = 0;
    // Declared before the tween because the step handler captures it by reference; it gets the
    // real id when the chain returns, before a frame is stepped.
    int selfId = 0;
    selfId = Tweener::Value(nullptr, 0.0f, 1.0f, 1.0f, [&](float) {
                 ++selfSteps;
                 Tweener::Kill(selfId);
             }).SetOnUpdate([] {}).id();  // the update handler is read after the step

    // A handler that starts a new move on the target, ending the one it runs in.
    Transform& t = SceneObject::Create("Mover")->transform();
    int replacements = 0;
    Tweener::MoveLocal(t, {10, 0, 0}, 1.0f).SetOnUpdate([&] {
        ++replacements;
        Tweener::Kill(t);
        // This move has no update handler, so replacements stays at 1. It needs 0.2 s of the 0.5 s
        // stepped below and ends at -10.
        Tweener::MoveLocal(t, {-10, 0, 0}, 0.2f);
    });

    StepFrames(5, 0.1);
    EXPECT_EQ(selfSteps, 1);
    EXPECT_FALSE(Tweener::IsTweening(selfId));
    EXPECT_EQ(replacements, 1);
    EXPECT_EQ(Tweener::Count(), 0);
    EXPECT_EQ(t.localPosition(), glm::vec3(-10, 0, 0));
}

TEST(EaseTest, EveryEaseRunsFromZeroToOne) {
    // The loop walks the enum by number, so an ease declared after InOutBounce is not covered
    // unless the bound moves.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        SCOPED_TRACE(e);
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 0.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1.0f), 1.0f, 1e-5f);
    }
}

TEST(EaseTest, KnownMidpoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The values follow from the usual formulas: InOutCubic at 0.25 is 4 * 0.25^3 = 0.0625, InExpo
    // at 0.5 is 2^-5 = 0.03125, and OutExpo is 1 - 2^-5.
    const Case cases[] = {{Ease::Linear, 0.3f, 0.3f},
                          {Ease::InCubic, 0.5f, 0.125f},
                          {Ease::OutCubic, 0.5f, 0.875f},
                          {Ease::InOutCubic, 0.25f, 0.0625f},
                          {Ease::OutSine, 0.5f, std::sin(3.14159265f / 4.0f)},
                          {Ease::InExpo, 0.5f, 0.03125f},
                          {Ease::OutExpo, 0.5f, 0.96875f},
                          {Ease::InOutSine, 0.5f, 0.5f}};
    for (const Case& c : cases) EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-4f);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);  // overshoots, then settles
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);
}

TEST(AnimationCurveTest, LinearAndEaseInOutCurves) {
    const AnimationCurve linear = AnimationCurve::Linear(0, 0, 1, 1);
    EXPECT_NEAR(linear.Evaluate(0.25f), 0.25f, 1e-5f);
    // Past its last key the curve holds the last value and doesn't extend the line to 2.
    EXPECT_EQ(linear.Evaluate(2.0f), 1.0f);
    const AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(smooth.Evaluate(0.5f), 0.5f, 1e-5f);
    EXPECT_LT(smooth.Evaluate(0.1f), 0.1f);
    // A curve without keys evaluates to 0.
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
}

}  // namespace
