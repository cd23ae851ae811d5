/*
 * Checks an Animator that runs a two-state controller over a single bone. The fixture builds the
 * tree and the controller; each test then plays a state, fires the trigger, swaps clips or
 * rebinds, and steps frames before reading the bone, since the pose is written during the step.
 * The x ranges of the clips do not overlap, so the bone's x shows which clip was sampled.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::AnimationClip;

// A two-second looping clip moving `path` along x from `from` to `to`.
std::shared_ptr<AnimationClip> Slide(const std::string& path, float from, float to) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = path + "slide";
    clip->length = 2.0f;
    clip->wrapMode = engine::AnimationWrapMode::Loop;
    engine::NodeCurves curves;
    curves.path = path;
    // Callers use ends two units apart, so over two seconds the node moves one unit per second.
    curves.position = {{0.0f, glm::vec3(from, 0, 0)}, {2.0f, glm::vec3(to, 0, 0)}};
    clip->curves.push_back(curves);
    return clip;
}

class AnimatorTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = engine::SceneObject::Create("Root");
        bone = &engine::SceneObject::Create("Bone", &root->transform())->transform();
        // No clip writes y = 5, so finding it later proves that the pose was restored and not
        // sampled.
        bone->SetLocalPosition(glm::vec3(0, 5, 0));
        controller = std::make_shared<engine::AnimatorController>();
        engine::AnimatorControllerLayer layer;
        layer.states = {{"Idle", Slide("Bone", 0, 2), 1.0f}, {"Wave", Slide("Bone", 10, 12), 1.0f}};
        // The numbers index the states above: from 0, Idle, to 1, Wave, when the trigger is set.
        layer.transitions = {{0, 1, "Highlighted"}};
        controller->layers.push_back(layer);
        controller->parameters.push_back({"Highlighted", engine::AnimatorControllerParameterType::Trigger});
        animator = root->AddComponent<engine::Animator>();
        animator->runtimeAnimatorController = controller;
    }

    engine::SceneObject* root = nullptr;
    engine::Transform* bone = nullptr;
    std::shared_ptr<engine::AnimatorController> controller;
    engine::Animator* animator = nullptr;
};

TEST_F(AnimatorTest, PlaysAStateAtANormalisedTime) {
    ASSERT_TRUE(animator->Play("Wave", 0, 0.5f));
    // Stops the clock so that the step samples exactly the middle of Wave: 10 + 0.5 * 2 = 11.
    animator->speed = 0.0f;
    testing_support::StepFrames(1);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Wave");
    EXPECT_NEAR(bone->localPosition().x, 11.0f, 1e-5f);
    EXPECT_FALSE(animator->Play("Missing"));

    animator->speed = 1.0f;
    animator->Play("", 0, 0.0f);  // the current state again, from its start
    testing_support::StepFrames(2, 0.5);
    // Two steps of 0.5 s are half of the two-second clip, counted from the restart.
    EXPECT_NEAR(animator->GetCurrentNormalizedTime(0), 0.5f, 1e-5f);
    EXPECT_NEAR(bone->localPosition().x, 11.0f, 1e-5f);
}

TEST_F(AnimatorTest, ATriggerTakesItsTransitionOnce) {
    // Without the trigger the controller stays in its first state.
    testing_support::StepFrames(1);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Idle");
    animator->SetTrigger("Highlighted");
    testing_support::StepFrames(1);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Wave");
    EXPECT_FALSE(animator->GetBool("Highlighted"));  // consumed
}

TEST_F(AnimatorTest, AnOverrideControllerReplacesClipsAndListsTheOriginals) {
    auto overrides = std::make_shared<engine::AnimatorOverrideController>(controller);
    const auto originals = overrides->animationClips();
    ASSERT_EQ(originals.size(), 2u);
    // An override is keyed by the original clip, not by the state's name; this one replaces
    // Idle's.
    overrides->SetOverride(originals[0], Slide("Bone", 100, 102));
    animator->runtimeAnimatorController = overrides;
    animator->speed = 0.0f;
    testing_support::StepFrames(1);
    // With speed 0 the replacement is sampled at its start, x = 100, where the original would give
    // 0.
    EXPECT_NEAR(bone->localPosition().x, 100.0f, 1e-5f);
}

TEST_F(AnimatorTest, RebindRestoresTheBindPose) {
    animator->Play("Wave", 0, 0.5f);
    testing_support::StepFrames(1);
    // The clock runs here, so the step may carry the bone a little past 11; at one unit per second
    // the tolerance allows 0.05 s.
    ASSERT_NEAR(bone->localPosition().x, 11.0f, 0.05f);
    // Disabled first, so that the next step cannot sample over the restored pose.
    animator->SetEnabled(false);
    animator->Rebind();
    EXPECT_EQ(bone->localPosition(), glm::vec3(0, 5, 0));
    testing_support::StepFrames(1);
    EXPECT_EQ(bone->localPosition(), glm::vec3(0, 5, 0));  // disabled: not sampled
    animator->SetEnabled(true);
    testing_support::StepFrames(1);
    // Rebinding also resets the state machine: it starts again in Idle, not in Wave.
    EXPECT_EQ(animator->GetCurrentStateName(0), "Idle");
}

TEST_F(AnimatorTest, RootMotionMovesTheObjectOnlyWhenOn) {
    controller->layers[0].states[0].motion = Slide("", 0, 2);  // curves on the animator's own node
    for (bool applyRootMotion : {false, true}) {
        // Undoes the movement of the pass before, so that both start from the origin.
        root->transform().SetLocalPosition(glm::vec3(0));
        animator->Rebind();
        animator->applyRootMotion = applyRootMotion;
        testing_support::StepFrames(3, 0.5);  // 0.5 s, 1.0 s, 1.5 s into the clip
        // The expected 1.0 is the travel between the first sample at 0.5 s and the last at 1.5 s;
        // the first step has no earlier sample to measure from.
        EXPECT_NEAR(root->transform().localPosition().x, applyRootMotion ? 1.0f : 0.0f, 1e-5f) << applyRootMotion;
    }
}

}  // namespace
