/*
 * Checks clip sampling, playback, culling and removal of states on a small tree, a root with a
 * child named "Arm" that the clip's curves address by path. The tests build the tree, add a clip
 * to the Animation component, step frames of fixed length and compare the state's time with the
 * arm's pose. As the arm moves two units in one second, each expected x is twice the clip time.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::AnimationClip;
using engine::AnimationWrapMode;

// A one-second clip that moves "Arm" from x = 0 to x = 2 and turns it a quarter round about Y.
std::shared_ptr<AnimationClip> MakeClip(AnimationWrapMode wrap = AnimationWrapMode::Once) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "move";
    clip->length = 1.0f;
    clip->wrapMode = wrap;
    engine::NodeCurves arm;
    arm.path = "Arm";
    arm.position = {{0.0f, glm::vec3(0)}, {1.0f, glm::vec3(2, 0, 0)}};
    // The quaternion's first argument is w, so (1, 0, 0, 0) means no rotation.
    arm.rotation = {{0.0f, glm::quat(1, 0, 0, 0)}, {1.0f, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))}};
    clip->curves.push_back(arm);
    return clip;
}

class AnimationTest : public testing_support::EngineTest {};

TEST_F(AnimationTest, SamplingInterpolatesAndWraps) {
    auto clip = MakeClip();
    auto* root = engine::SceneObject::Create("Root");
    auto* arm = engine::SceneObject::Create("Arm", &root->transform());
    struct Case {
        AnimationWrapMode wrap;
        float time;
        float x;
        float angle;
    };
    // Once holds the end: 3.0 becomes 1.0, so x = 2 and 90 degrees. Loop wraps both ways: 1.5
    // becomes 0.5, and -0.25 becomes 0.75, so x = 1.5 and 67.5 degrees.
    for (const Case& c :
         {Case{AnimationWrapMode::Once, 0.25f, 0.5f, 22.5f}, Case{AnimationWrapMode::Once, 3.0f, 2.0f, 90.0f},
          Case{AnimationWrapMode::Loop, 1.5f, 1.0f, 45.0f}, Case{AnimationWrapMode::Loop, -0.25f, 1.5f, 67.5f}}) {
        clip->SampleAnimation(root->transform(), clip->WrapTime(c.time, c.wrap));
        EXPECT_NEAR(arm->transform().localPosition().x, c.x, 1e-5f) << c.time;
        EXPECT_NEAR(glm::degrees(glm::angle(arm->transform().localRotation())), c.angle, 1e-3f) << c.time;
    }
}

TEST_F(AnimationTest, PlayingStateAdvancesInTheAnimationStep) {
    auto* root = engine::SceneObject::Create("Root");
    auto* arm = engine::SceneObject::Create("Arm", &root->transform());
    auto* animation = root->AddComponent<engine::Animation>();
    // Turned off so that nothing plays before the explicit Play below.
    animation->playAutomatically = false;
    // Takes culling out of the test, as this tree has no renderer.
    animation->cullingType = engine::AnimationCullingType::AlwaysAnimate;
    engine::AnimationState& state = animation->AddClip(MakeClip(AnimationWrapMode::Loop), "move");
    state.wrapMode = AnimationWrapMode::Loop;
    EXPECT_FALSE(animation->isPlaying());

    ASSERT_TRUE(animation->Play("move"));
    testing_support::StepFrames(3, 0.1);
    EXPECT_NEAR(state.time, 0.3f, 1e-5f);
    EXPECT_NEAR(state.normalizedTime(), 0.3f, 1e-5f);
    // 0.3 s into the clip is 0.3 of the way to x = 2.
    EXPECT_NEAR(arm->transform().localPosition().x, 0.6f, 1e-4f);

    state.speed = 0.0f;  // the caller drives the time, as a video-synced viewer does
    state.SetNormalizedTime(0.75f);
    // Poses the arm at once, without a frame step: 0.75 of 2 is 1.5.
    animation->Sample();
    EXPECT_NEAR(arm->transform().localPosition().x, 1.5f, 1e-5f);

    animation->Stop();
    EXPECT_FALSE(animation->isPlaying());
    // Stop also rewinds, so the next start does not resume from 0.75.
    EXPECT_EQ(state.time, 0.0f);
}

TEST_F(AnimationTest, OnceStopsAtTheEndOnTheLastPose) {
    auto* root = engine::SceneObject::Create("Root");
    auto* arm = engine::SceneObject::Create("Arm", &root->transform());
    auto* animation = root->AddComponent<engine::Animation>();
    animation->cullingType = engine::AnimationCullingType::AlwaysAnimate;
    animation->AddClip(MakeClip(), "move");
    animation->Play();
    // Twelve steps make 1.2 s, past the clip's one second, so playback ends by itself and the arm
    // keeps the last pose.
    testing_support::StepFrames(12, 0.1);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_NEAR(arm->transform().localPosition().x, 2.0f, 1e-5f);
}

TEST_F(AnimationTest, PlaysAutomaticallyWhenEnabled) {
    engine::SceneObject* root = nullptr;
    engine::Animation* animation = nullptr;
    {
        // The component is added before its clip, so the scope encloses both and playback is
        // checked only once it has closed.
        engine::ConstructionScope construction;
        root = engine::SceneObject::Create("Root");
        engine::SceneObject::Create("Arm", &root->transform());
        animation = root->AddComponent<engine::Animation>();
        animation->AddClip(MakeClip(), "move");
    }
    EXPECT_TRUE(animation->IsPlaying("move"));
}

TEST_F(AnimationTest, CullingFollowsTheRenderersUnlessAlwaysAnimating) {
    auto* root = engine::SceneObject::Create("Root");
    engine::SceneObject::Create("Arm", &root->transform());
    // The only renderer in the tree is off, which under the default culling type stops the state's
    // clock as well as the pose.
    root->AddComponent<engine::MeshRenderer>()->SetEnabled(false);
    auto* animation = root->AddComponent<engine::Animation>();
    engine::AnimationState& state = animation->AddClip(MakeClip(AnimationWrapMode::Loop), "move");
    animation->Play("move");
    testing_support::StepFrames(2, 0.1);
    EXPECT_EQ(state.time, 0.0f);  // every renderer off: nothing moves
    animation->cullingType = engine::AnimationCullingType::AlwaysAnimate;
    testing_support::StepFrames(2, 0.1);
    // Only the two steps after the change count: 0.2 s, not 0.4 s, so culled time is not caught
    // up.
    EXPECT_NEAR(state.time, 0.2f, 1e-5f);
}

// The name may belong to a state being removed, as when each state is removed by its own name in turn.
TEST_F(AnimationTest, RemovingAStateByItsOwnNameKeepsTheOthers) {
    auto* animation = engine::SceneObject::Create("Root")->AddComponent<engine::Animation>();
    for (const char* name : {"first", "second", "third", "fourth"}) animation->AddClip(MakeClip(), name);

    animation->RemoveClip(animation->GetState("first")->name());
    ASSERT_EQ(animation->GetClipCount(), 3);
    // Each pass removes a state while the loop is still running, so states() has to give a
    // sequence that stays valid through the removals.
    for (engine::AnimationState* state : animation->states()) animation->RemoveClip(state->name());
    EXPECT_EQ(animation->GetClipCount(), 0);
}

}  // namespace
