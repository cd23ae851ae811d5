/*
 * Checks the measurements kept for a humanoid and the wrapper that reads and writes its pose. The
 * record tests build bare objects with known positions, so height, offset and ratio can be worked
 * out by hand. The wrapper tests build whole characters, read a pose, change only its body
 * translation, write it back, and then look at the hips bone, at a second read or at the
 * character's place in the hierarchy.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "motion/retarget/HumanPoseHandlerWrapper.h"
#include "motion/retarget/HumanoidInfo.h"
#include "motion/retarget/HumanoidRigBuilder.h"
#include "tests/motion/retarget/RetargetScene.h"
#include "tests/support/EngineTest.h"

namespace {

using quorrix::HumanoidInfo;
using retarget_test::RetargetScene;

// Compares axis by axis, so a failure shows which component is off.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class HumanoidRecordsTest : public testing_support::EngineTest {};

TEST_F(HumanoidRecordsTest, MeasuresHeightOverTheFloorAndFollowsScale) {
    auto* floor = engine::SceneObject::Create("Floor");
    floor->transform().SetPosition({0.0f, -0.6f, 0.0f});
    floor->AddComponent<engine::BoxCollider>()->size = {10.0f, 1.0f, 10.0f};  // top at y = -0.1
    auto* character = engine::SceneObject::Create("Character");
    auto* hips = engine::SceneObject::Create("Hips", &character->transform());
    hips->transform().SetLocalPosition({0.0f, 0.9f, 0.0f});

    // The hips stand at 0.9 over a floor top at -0.1, which gives the height of 1.0, while the
    // root offset is taken from the character and stays 0.9.
    HumanoidInfo info(character->transform(), hips->transform(), 0.9f);
    ExpectNear(info.height, {0.0f, 1.0f, 0.0f});
    ExpectNear(info.rootOffset, {0.0f, 0.9f, 0.0f});
    ExpectNear(info.initRootPosition, {0.0f, 0.9f, 0.0f});

    // Scaling after construction shows that the methods apply the current scale to the stored
    // values. Height() becomes 1.0 * 2 = 2.0; measuring again from the scaled hips at 1.8 would
    // give 1.9.
    character->transform().SetLocalScale(glm::vec3(2.0f));
    EXPECT_FLOAT_EQ(info.CurrentScale(), 2.0f);
    ExpectNear(info.Height(), {0.0f, 2.0f, 0.0f});
    ExpectNear(info.RootOffset(), {0.0f, 1.8f, 0.0f});
    // The ratio matches the scaled root offset over the source height, 1.8 / 0.9 = 2; the height
    // over the floor would give 2.0 / 0.9 = 2.22.
    EXPECT_NEAR(info.MotionRatio(), 2.0f, 1e-5f);
    // Searching backwards from position 0 can match only at the start, so this tests a prefix and
    // leaves the text after the parent's name open.
    EXPECT_EQ(info.ToString().rfind("Humanoid info with:\n- Root Bone: Hips : (0.00, 1.80, 0.00)\n- Parent: Character : ", 0), 0u)
        << info.ToString();
}

TEST_F(HumanoidRecordsTest, NoFloorMeansZeroHeightAndNoSourceHeightMeansRatioOne) {
    auto* character = engine::SceneObject::Create("Character");
    auto* hips = engine::SceneObject::Create("Hips", &character->transform());
    hips->transform().SetLocalPosition({0.0f, 0.9f, 0.0f});
    // A source height of zero cannot serve as a divisor, so the ratio has to fall back to 1.
    HumanoidInfo info(character->transform(), hips->transform(), 0.0f);
    ExpectNear(info.height, glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(info.MotionRatio(), 1.0f);
}

TEST_F(HumanoidRecordsTest, WrapperRejectsAnAnimatorWithoutHumanAvatar) {
    auto* plain = engine::SceneObject::Create("Plain Box");
    auto& animator = *plain->AddComponent<engine::Animator>();
    try {
        quorrix::HumanPoseHandlerWrapper wrapper(animator);
        // Reached only if the constructor accepts the animator; an exception of another type is
        // not caught below and fails the test as well.
        FAIL() << "expected the avatar error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "The passed Animator does not contain a valid humanoid avatar: Plain Box");
    }
}

TEST_F(HumanoidRecordsTest, ScaleCompensationMultipliesOnReadAndDividesOnWrite) {
    // Gen2 skeleton scaled so that its hips stand 2 above the root: a human scale of 2.
    auto description = RetargetScene::Description(quorrix::RigType::Gen2);
    // Every node's position grows by the same factor, so the proportions stay and hips at 0.93
    // come to 0.93 * 2 / 0.93 = 2.
    for (auto& node : description.nodes) node.position *= 2.0f / 0.93f;
    auto* character = *quorrix::HumanoidRigBuilder::Build("Tall", description);
    auto& animator = *character->GetComponent<engine::Animator>();
    // Fatal, because the numbers below hold only for a human scale of 2.
    ASSERT_NEAR(animator.humanScale(), 2.0f, 1e-4f);

    quorrix::HumanPoseHandlerWrapper wrapper(animator);
    wrapper.SetRootHumanScaleCompensationXZ(true);
    quorrix::Pose pose;
    // Reading first fills the rest of the pose, so the write below changes the translation alone.
    wrapper.GetHumanPose(pose);
    pose.Body.translation = {2.0f, 1.0f, 2.0f};
    wrapper.SetHumanPose(pose);  // the animation system gets (1, 1, 1): hips two human scales up
    EXPECT_NEAR(animator.GetBoneTransform(engine::HumanBodyBones::Hips)->position().y, 2.0f, 1e-4f);
    quorrix::Pose read;
    wrapper.GetHumanPose(read);
    ExpectNear(read.Body.translation, {2.0f, 1.0f, 2.0f});

    // Reading again without a write in between shows the uncompensated values: x and z drop from 2
    // to 1, and y, which is never compensated, stays 1.
    wrapper.SetRootHumanScaleCompensationXZ(false);
    wrapper.GetHumanPose(read);
    ExpectNear(read.Body.translation, {1.0f, 1.0f, 1.0f});
}

// The app's poses keep the hips' height in hips heights, so that a Gen2 scan's hips, on its root, stay on the
// character's root whatever its legs.
TEST_F(HumanoidRecordsTest, APoseHoldsTheHipsHeightInHipsHeights) {
    auto description = RetargetScene::Description(quorrix::RigType::Gen2);
    for (auto& node : description.nodes) node.position *= 2.0f / 0.93f;
    auto* character = *quorrix::HumanoidRigBuilder::Build("Tall", description);
    auto& animator = *character->GetComponent<engine::Animator>();
    // Leg length and human scale must differ clearly here, or the checks below could not tell
    // which of them scales the hips' height.
    ASSERT_GT(std::abs(animator.avatar->legLength() - animator.humanScale()), 0.1f);
    quorrix::HumanPoseHandlerWrapper wrapper(animator);
    quorrix::Pose pose;
    wrapper.GetHumanPose(pose);
    // With hips 2 high at rest, these heights put them at 0, 1 and 2.5; zero means exactly on the
    // root.
    for (const float height : {0.0f, 0.5f, 1.25f}) {
        pose.Body.translation.y = height;
        wrapper.SetHumanPose(pose);
        EXPECT_NEAR(animator.GetBoneTransform(engine::HumanBodyBones::Hips)->position().y, 2.0f * height, 1e-4f);
        quorrix::Pose read;
        wrapper.GetHumanPose(read);
        EXPECT_NEAR(read.Body.translation.y, height, 1e-4f);
    }
}

TEST_F(HumanoidRecordsTest, CharacterUnderAParentStaysThereAtTheSamePlace) {
    auto* group = engine::SceneObject::Create("Group");
    group->transform().SetPosition({1.0f, 0.0f, 2.0f});
    // The group is both moved and turned, so a mix-up of local and world placement would show in
    // the position check.
    group->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    engine::SceneObject::Create("First", &group->transform());
    auto* character = RetargetScene::MakeCharacter("A");
    character->transform().SetParent(&group->transform(), false);
    // With a sibling on each side the character has index 1; taken out and put back at the end, it
    // would have index 2.
    engine::SceneObject::Create("Last", &group->transform());
    const glm::vec3 placed = character->transform().position();

    quorrix::HumanPoseHandlerWrapper wrapper(*character->GetComponent<engine::Animator>());
    quorrix::Pose pose;
    wrapper.GetHumanPose(pose);
    pose.Body.translation.y *= 0.5f;
    wrapper.SetHumanPose(pose);
    // The first pass checks the state after the write, the second the state after the read that
    // ends the first.
    for (int call = 0; call < 2; ++call) {
        EXPECT_EQ(character->transform().parent(), &group->transform());
        EXPECT_EQ(character->transform().GetSiblingIndex(), 1);
        ExpectNear(character->transform().position(), placed);
        wrapper.GetHumanPose(pose);
    }
}

}  // namespace
