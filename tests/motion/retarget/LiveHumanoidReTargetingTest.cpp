/*
 * Checks that a pose set on a plain skeleton reaches another character, and that clips can be
 * swapped, stopped and restarted on an animator. The first fixture joins three characters through
 * one component: the legacy skeleton's pose is copied onto a humanoid with the same hierarchy,
 * which then drives the destination. Its pose tests turn a bone on the legacy side, step a frame
 * and look at the destination. The playback tests use a small one-arm character, whose arm angle
 * tells which clip ran and how far it got.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/ui/Toggle.h"
#include "motion/retarget/AnimationPlayback.h"
#include "motion/retarget/ExampleAppLogic.h"
#include "motion/retarget/HumanoidRigBuilder.h"
#include "motion/retarget/LiveHumanoidReTargeting.h"
#include "tests/motion/retarget/RetargetScene.h"
#include "tests/support/EngineTest.h"

namespace {

using quorrix::LiveHumanoidReTargeting;
using quorrix::RigType;
using retarget_test::RetargetScene;
using testing_support::StepFrames;

// Normalised, so bone lengths drop out and characters of different size can be compared. The two
// bones must lie apart, since normalising a zero vector gives NaN.
glm::vec3 Segment(const engine::Animator& animator, engine::HumanBodyBones from, engine::HumanBodyBones to) {
    return glm::normalize(animator.GetBoneTransform(to)->position() - animator.GetBoneTransform(from)->position());
}

// Both vectors must have unit length, so that the dot product is the cosine: 0 gives 90 degrees.
// Rounding can push the dot of two equal directions just past 1, where acos returns NaN, hence the
// clamp.
float DegreesBetween(const glm::vec3& a, const glm::vec3& b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)));
}

class LiveHumanoidReTargetingTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The legacy and humanoid characters both come from the Gen3 rig, so their nodes match by
        // name; the pose copy and GenericBone depend on that.
        legacy = RetargetScene::MakeGeneric(RigType::Gen3, "Generic");
        humanoid = *quorrix::HumanoidRigBuilder::Build("Humanoid", RetargetScene::Description(RigType::Gen3));
        destination = RetargetScene::MakeCharacter("Destination", 1.6f, glm::vec3(2.0f, 0.0f, 0.0f));
        retargeter = engine::SceneObject::Create("Retargeting")->AddComponent<LiveHumanoidReTargeting>();
        retargeter->sourceHumanoidCharacter = humanoid;
        retargeter->SetSourceLegacyCharacter(legacy);
        retargeter->SetDestinationHumanoidCharacter(destination);
        StepFrames(1);
    }

    // The generic node that the humanoid copy maps to `bone`.
    engine::Transform& GenericBone(engine::HumanBodyBones bone) const {
        // The avatar mapping gives the humanoid's transform, and its name is then looked up in the
        // legacy tree. The result is dereferenced, so the node must exist there.
        const auto* animator = humanoid->GetComponent<engine::Animator>();
        return *legacy->transform().FindDeep(animator->GetBoneTransform(bone)->sceneObject().name());
    }

    engine::SceneObject* legacy = nullptr;
    engine::SceneObject* humanoid = nullptr;
    engine::SceneObject* destination = nullptr;
    LiveHumanoidReTargeting* retargeter = nullptr;
};

TEST_F(LiveHumanoidReTargetingTest, DestinationTakesTheLegacySkeletonsPose) {
    using B = engine::HumanBodyBones;
    ASSERT_NE(retargeter->DestinationHandler(), nullptr);
    const auto* target = destination->GetComponent<engine::Animator>();
    const glm::vec3 restArm = Segment(*target, B::LeftUpperArm, B::LeftLowerArm);
    engine::Transform& arm = GenericBone(B::LeftUpperArm);
    // Multiplying on the left turns the arm about its parent's z axis, on top of the rotation it
    // already has.
    arm.SetLocalRotation(glm::angleAxis(glm::radians(70.0f), glm::vec3(0, 0, 1)) * arm.localRotation());
    StepFrames(1);
    const auto* copy = humanoid->GetComponent<engine::Animator>();
    const glm::vec3 moved = Segment(*copy, B::LeftUpperArm, B::LeftLowerArm);
    // An arm that stayed at rest would give 0 degrees here and fail. One that turned the wrong way
    // could pass this bound but not the next, which compares it with the humanoid copy.
    EXPECT_GT(DegreesBetween(restArm, Segment(*target, B::LeftUpperArm, B::LeftLowerArm)), 30.0f);
    EXPECT_LT(DegreesBetween(moved, Segment(*target, B::LeftUpperArm, B::LeftLowerArm)), 10.0f);
}

TEST_F(LiveHumanoidReTargetingTest, UnequalHierarchyEndsThePassWithTheError) {
    // The extra child makes the legacy tree differ from the humanoid's, which is enough to stop
    // the pass before the destination is written.
    engine::SceneObject::Create("Extra", &legacy->transform());
    const glm::quat before = destination->GetComponent<engine::Animator>()
                                 ->GetBoneTransform(engine::HumanBodyBones::LeftUpperArm)
                                 ->rotation();
    engine::Transform& arm = GenericBone(engine::HumanBodyBones::LeftUpperArm);
    // Without this turn of one radian the destination would keep its rotation even if the pass ran
    // through, and the last check would prove nothing.
    arm.SetLocalRotation(glm::angleAxis(1.0f, glm::vec3(0, 0, 1)) * arm.localRotation());
    StepFrames(1);
    EXPECT_TRUE(Logged("Transform hierarchy is not equal (Source: Generic; Destination: Humanoid)"));
    EXPECT_EQ(destination->GetComponent<engine::Animator>()
                  ->GetBoneTransform(engine::HumanBodyBones::LeftUpperArm)
                  ->rotation(),
              before);
}

TEST_F(LiveHumanoidReTargetingTest, CopyNamesTheNodeWithoutCounterpart) {
    auto* source = engine::SceneObject::Create("A");
    auto* copy = engine::SceneObject::Create("B");
    // Both roots have one child, so it is the name lookup that fails, not a difference in child
    // count. The offset of 1 makes a later copy visible.
    engine::SceneObject::Create("Spine", &source->transform())->transform().SetLocalPosition({0, 1, 0});
    engine::SceneObject::Create("Spine2", &copy->transform());
    const engine::Status copied =
        LiveHumanoidReTargeting::CopyPositionRotationRecursive(source->transform(), copy->transform());
    ASSERT_FALSE(copied);
    EXPECT_EQ(copied.error(), "Transform hierarchy is not equal (\"Spine\" not found in destination)");
    // Now the source holds Spine, Spine2 and the copy holds Spine2, Spine. Success in spite of the
    // different order shows that children are paired by name and not by index.
    engine::SceneObject::Create("Spine", &copy->transform());
    engine::SceneObject::Create("Spine2", &source->transform());
    ASSERT_TRUE(LiveHumanoidReTargeting::CopyPositionRotationRecursive(source->transform(), copy->transform()));
    EXPECT_EQ(copy->transform().Find("Spine")->localPosition(), glm::vec3(0, 1, 0));
}

TEST_F(LiveHumanoidReTargetingTest, NewDestinationTakesTheSourcesCompensation) {
    // Set while the fixture's first destination is attached, so the handler made for the next one
    // has to take the value over from the retargeter.
    retargeter->SetRootHumanScaleCompensationXZ(true);
    EXPECT_TRUE(retargeter->RootHumanScaleCompensationXZ());
    auto* other = RetargetScene::MakeCharacter("Other");
    retargeter->SetDestinationHumanoidCharacter(other);
    ASSERT_NE(retargeter->DestinationHandler(), nullptr);
    EXPECT_EQ(retargeter->DestinationHandler()->animator(), other->GetComponent<engine::Animator>());
    EXPECT_TRUE(retargeter->DestinationHandler()->RootHumanScaleCompensationXZ());
}

TEST_F(LiveHumanoidReTargetingTest, DestinationWithoutHumanAvatarIsReportedAndLeftAlone) {
    auto* plain = engine::SceneObject::Create("Plain");
    plain->AddComponent<engine::Animator>();
    retargeter->SetDestinationHumanoidCharacter(plain);
    EXPECT_EQ(retargeter->DestinationHandler(), nullptr);
    EXPECT_TRUE(Logged("does not contain a valid humanoid avatar"));
    // Runs the component without a handler; the test passes if these frames go by without a crash.
    StepFrames(2);
}

// A character whose "Arm" turns about z from 0 to 90 degrees over one second in its controller's one clip.
struct Player {
    Player() {
        object = engine::SceneObject::Create("Player");
        arm = &engine::SceneObject::Create("Arm", &object->transform())->transform();
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->layers.push_back({"Base Layer", {{"Idle", Clip("Idle", 90.0f), 1.0f}}, 0, {}});
        // The controller must be assigned before the playback component is added, because that
        // component installs its override of the controller's clip while being added, before a
        // frame is stepped.
        animator = object->AddComponent<engine::Animator>();
        animator->runtimeAnimatorController = controller;
        playback = object->AddComponent<quorrix::AnimationPlayback>();
    }

    // Two keys turn the node from no rotation to `degrees` in one second. The path has to equal
    // the child's name for the curve to reach it. Giving clips different angles lets a test
    // recognise them by their end pose.
    static std::shared_ptr<engine::AnimationClip> Clip(const std::string& name, float degrees) {
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->name = name;
        clip->length = 1.0f;
        engine::NodeCurves curves;
        curves.path = "Arm";
        curves.rotation = {{0.0f, glm::quat(1, 0, 0, 0)},
                           {1.0f, glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1))}};
        clip->curves.push_back(curves);
        return clip;
    }

    // The angle carries no direction: a turn of 10 degrees either way reads as 10.
    float ArmDegrees() const { return glm::degrees(glm::angle(arm->localRotation())); }

    engine::SceneObject* object = nullptr;
    engine::Transform* arm = nullptr;
    engine::Animator* animator = nullptr;
    quorrix::AnimationPlayback* playback = nullptr;
};

using AnimationPlaybackTest = testing_support::EngineTest;

TEST_F(AnimationPlaybackTest, InstallsAnOverrideOfTheFirstClip) {
    Player player;
    ASSERT_NE(player.playback->animatorOverrideController, nullptr);
    EXPECT_EQ(player.animator->runtimeAnimatorController, player.playback->animatorOverrideController);
    ASSERT_NE(player.playback->initialClipToOverride, nullptr);
    EXPECT_EQ(player.playback->initialClipToOverride->name, "Idle");
}

TEST_F(AnimationPlaybackTest, StopThenStartBeginsFromTheBindPose) {
    Player player;
    StepFrames(30);
    // Half of the one-second clip, so 30 frames of 1/60 s reach 45 of 90 degrees. The tolerance is
    // a little more than one frame's 1.5 degrees.
    EXPECT_NEAR(player.ArmDegrees(), 45.0f, 2.0f);
    player.playback->PlaybackStop();
    // Stopping resets the pose at once, before another frame runs.
    EXPECT_NEAR(player.ArmDegrees(), 0.0f, 1e-3f);
    StepFrames(10);
    EXPECT_NEAR(player.ArmDegrees(), 0.0f, 1e-3f);
    player.playback->PlaybackStart();
    StepFrames(1);
    // A fresh start has moved about 1.5 degrees after one frame, while resuming would show about
    // 46.
    EXPECT_LT(player.ArmDegrees(), 3.0f);
}

TEST_F(AnimationPlaybackTest, ExampleLogicPlaysTheClipsInTurn) {
    Player player;
    auto* logic = engine::SceneObject::Create("Logic")->AddComponent<quorrix::ExampleAppLogic>();
    logic->animationPlayback = player.playback;
    logic->animationClips = {Player::Clip("A", 10.0f), Player::Clip("B", 20.0f), Player::Clip("C", 30.0f)};
    StepFrames(1);
    // The fourth call wraps round to the first clip. The index names the clip to play next, so it
    // goes 0, 1, 2, 0 and ends at 1.
    for (float expected : {10.0f, 20.0f, 30.0f, 10.0f}) {
        logic->NextAnimationClip();
        StepFrames(90);  // past the clip's end, where it holds its last key
        EXPECT_NEAR(player.ArmDegrees(), expected, 0.5f);
    }
    EXPECT_EQ(logic->nextAnimClipIndex, 1);
}

TEST_F(AnimationPlaybackTest, ExampleLogicWithoutClipsDoesNothing) {
    Player player;
    auto* logic = engine::SceneObject::Create("Logic")->AddComponent<quorrix::ExampleAppLogic>();
    logic->animationPlayback = player.playback;
    logic->NextAnimationClip();
    EXPECT_EQ(logic->nextAnimClipIndex, 0);
}

TEST_F(AnimationPlaybackTest, RootMotionFollowsItsToggle) {
    Player player;
    auto* logic = engine::SceneObject::Create("Logic")->AddComponent<quorrix::ExampleAppLogic>();
    logic->animationPlayback = player.playback;
    logic->rmToggle = engine::SceneObject::Create("RootMotion")->AddComponent<engine::Toggle>();
    // Switching on and then off shows both directions, whatever the starting value. The setting
    // must pass from the toggle through the playback component to the animator.
    for (bool on : {true, false}) {
        logic->rmToggle->SetIsOn(on);
        logic->SetRootMotion();
        EXPECT_EQ(player.playback->RootMotion(), on);
        EXPECT_EQ(player.animator->applyRootMotion, on);
    }
}

}  // namespace
